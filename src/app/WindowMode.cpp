#include "app/WindowMode.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/LaunchSettings.h"
#include "app/Recorder.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/sdl/SdlPreferencePath.h"
#include "platform/sdl/SdlWindowBackend.h"

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        // Each pass reads the first word of a line; the rest of an unwanted line is skipped below,
        // so the next word read is again a line's key.
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

int RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
    const auto launched = std::chrono::steady_clock::now();
    if (!ContentFolderFound(options.contentDir, err)) return 1;

    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.renderer = options.renderer;
    window.rememberPlace = !options.sizeGiven && !options.benchFirstFrame;
    std::unique_ptr<Backend> backend;
    std::filesystem::path dataDir = options.dataDir;
    try {
        backend = CreateWindowBackend(window);
        if (dataDir.empty()) dataDir = PlatformDataFolder("Guildhall", "Guildhall");
    } catch (const BackendUnavailable& error) {
        err << "Guildhall could not open a window (" << error.what()
            << "). To run without a display use: guildhall --headless --script FILE\n";
        return 1;
    }
    try {
        std::filesystem::create_directories(dataDir);
    } catch (const std::exception& error) {
        err << "The data folder " << dataDir.string() << " cannot be made: " << error.what() << "\n";
        return 1;
    }

    std::optional<FrameLog> frameLog;
    try {
        if (!options.frameLog.empty()) frameLog.emplace(options.frameLog);
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return 1;
    }

    // The files as the session finds them, for its recording.
    std::optional<SessionStart> start;
    if (!options.benchFirstFrame) {
        try {
            start = ReadSessionStart(dataDir);
        } catch (const std::exception& error) {
            Log::Warning(std::string("This session cannot be recorded: ") + error.what());
        }
    }
    if (!start && !options.record.empty()) {
        err << "The session cannot be recorded into " << options.record.string() << "\n";
        return 1;
    }

    const std::uint64_t seed = options.seed.value_or(SeedFromTime());
    std::optional<Game> started;
    try {
        started.emplace(GameOptions{dataDir, options.contentDir, seed, std::move(backend)});
    } catch (const std::exception& error) {
        err << "Guildhall could not start: " << error.what() << "\n";
        return 1;
    }
    Game& game = *started;
    if (frameLog) game.SetFrameLog(&*frameLog);
    if (options.benchFirstFrame) {
        // The first frame the player sees: the frames before it are held back while the
        // pictures and texts they show are made (a guard of ten seconds' frames for a window
        // that never shows one).
        long long frames = 0;
        do {
            game.Frame();
            ++frames;
        } while (!game.GetBackend().LastFrameShown() && frames < 600);
        const auto drawn = std::chrono::steady_clock::now();
        // steady_clock is the system's monotonic clock: the benchmark compares it with the
        // moment it started this process.
        out << "first-frame-monotonic-ns " << std::chrono::duration_cast<std::chrono::nanoseconds>(drawn.time_since_epoch()).count()
            << "\nfirst-frame-since-main-ms "
            << std::chrono::duration<double, std::milli>(drawn - launched).count() << "\nfirst-frame-shown "
            << frames << "\nresident-kb "
            << ResidentKilobytes() << "\n"
            << std::flush;
        game.Quit();
        return 0;
    }
    // Every session is kept, ready for the setting to record it from its start; a file given
    // on the command line is written from the first frame.
    const bool fromSetting = options.record.empty();
    std::unique_ptr<Recorder> recorder;
    if (start) recorder = std::make_unique<Recorder>(game, std::move(*start), seed, fromSetting);
    if (!fromSetting) {
        try {
            recorder->WriteTo(options.record);
        } catch (const std::exception& error) {
            err << error.what() << "\n";
            return 1;
        }
    }
    if (recorder && fromSetting) recorder->FollowSetting(dataDir / "recordings");
    while (!game.QuitRequested()) game.Frame();
    game.Quit();
    return 0;
}
