/*
 * Turns the environment variable into a callback on save hand-overs that raises SIGKILL when the
 * count equals the chosen save; a count already past it never matches.
 */
#include "app/KillAtSave.h"

#include <signal.h>

#include <charconv>
#include <cstdlib>
#include <ostream>

#include "core/DataPersistenceManager.h"

std::optional<KillAtSave> ParseKillAtSave(std::string_view value) {
    KillAtSave kill;
    const auto comma = value.find(',');
    // Without a comma the length is npos, which takes the whole value.
    const std::string_view number = value.substr(0, comma);
    if (comma != std::string_view::npos) {
        if (value.substr(comma + 1) != "written") return std::nullopt;
        kill.written = true;
    }
    // Parsing must reach the end of the number: "3x" reads 3 but stops at the x, so it is refused.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), kill.save);
    if (error != std::errc{} || end != number.data() + number.size() || kill.save < 1) return std::nullopt;
    return kill;
}

bool ArmKillAtSaveFromEnvironment(std::ostream& err) {
    const char* value = std::getenv(KILL_AT_SAVE_VARIABLE);
    if (value == nullptr) return true;
    const auto kill = ParseKillAtSave(value);
    if (!kill) {
        err << KILL_AT_SAVE_VARIABLE << "=" << value << ": expected N or N,written (N from 1)\n";
        return false;
    }
    DataPersistenceManager::WatchHandOvers([kill = *kill](long long handedOver) {
        if (handedOver != kill.save) return;
        // Blocks the hand-over until the save is on disk, so the kill cannot cut it short.
        if (kill.written) DataPersistenceManager::WaitUntilWritten();
        ::raise(SIGKILL);
    });
    return true;
}
