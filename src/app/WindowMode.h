#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "platform/sdl/RenderChoice.h"

struct WindowRunOptions {
    // Empty: the platform's per-user folder for Guildhall.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::optional<std::uint64_t> seed;
    int width = 540;   // the window's starting size, portrait
    int height = 960;
    // The size was asked for (--width, --height): the window's remembered place is not used.
    bool sizeGiven = false;
    // Quit after the first frame has been drawn and report how long it took to get there
    // (the start-up benchmark).
    bool benchFirstFrame = false;
    // Empty: no frame log; otherwise the file of one line per frame (see FrameLog).
    std::filesystem::path frameLog;
    // Non-empty: the session is recorded into this file. Otherwise the player's "Record this
    // session" setting records it into the data folder's "recordings" folder.
    std::filesystem::path record;
    RendererPreference renderer = RendererPreference::Auto;
};

// The game in its window until the player closes it; then the quit save. Where no window can be
// opened, says so in one line on `err` and returns 1. Returns 0 after a normal quit.
int RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err);

// Resident memory of this process in kB (VmRSS), 0 where the system does not tell (the start-up
// report and the benchmarks).
long ResidentKilobytes();
