#pragma once
#include <iosfwd>
#include <optional>
#include <string_view>

// For the kill tests: the game ends itself with SIGKILL (no quit save, no destructor, nothing
// more written, as when the system kills the app) at a chosen save, so that every state between
// two saves is met on every run, whatever the machine's speed. Set in the environment:
//   GUILDHALL_KILL_AT_SAVE=N          right after the N-th save is handed to the writer thread
//                                     (the write may be under way, or not begun)
//   GUILDHALL_KILL_AT_SAVE=N,written  once the N-th save is on disk
// A run with fewer saves ends as it would without it.
struct KillAtSave {
    long long save = 0;  // 1 for the first save of the process
    bool written = false;
};

inline constexpr const char* KILL_AT_SAVE_VARIABLE = "GUILDHALL_KILL_AT_SAVE";

// The setting in a value of the variable; none when it is not one.
std::optional<KillAtSave> ParseKillAtSave(std::string_view value);

// Reads the variable and, when set, arms the kill. False (the reason said on `err`) when it is
// set to something else.
bool ArmKillAtSaveFromEnvironment(std::ostream& err);
