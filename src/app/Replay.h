#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "platform/sdl/RenderChoice.h"

struct ReplayOptions {
    std::filesystem::path recording;
    // Empty: a fresh temporary folder, removed at the end. Otherwise a folder that holds no save
    // and no settings yet (made if missing): a replay never overwrites a player's files.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    // A screenshot after every this many frames (0: none), as shotsDir/frame-NNNNNN.png.
    long long shotsEvery = 0;
    std::filesystem::path shotsDir = ".";
    // Stop after this frame (1 is the first) instead of at the recording's end.
    std::optional<long long> untilFrame;
    // The recording also plays in a real window, paced to its display, drawn by the renderer
    // chosen as the window chooses it; the window's own clicks and keys reach nobody.
    bool window = false;
    RendererPreference renderer = RendererPreference::Auto;
    // Non-empty: one line per frame in this file (see FrameLog).
    std::filesystem::path frameLog;
};

// Exit status of a replay whose game went another way than the recorded one.
inline constexpr int REPLAY_DIVERGED = 3;

// Replays a recording headless: puts its starting save and settings in the data folder, starts
// the game with its seed and screen, and plays every recorded frame with its time step, screen
// size and touches; then the quit save, if the session ended with one. After start-up and after
// every frame that saved, the save must match the recording's fingerprint; at the first frame
// where it does not, the replay says so and stops (REPLAY_DIVERGED), leaving that frame's
// state in the data folder.
// Returns 0 for a faithful replay; 2 for a recording or a data folder refused (a clear message
// on `err`, and no file changed); 1 when the game could not start or a file could not be written.
// A summary line goes to `out`.
int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);
