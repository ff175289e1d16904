#include "app/WindowMode.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/LaunchSettings.h"
#include "platform/Backend.h"
#include "platform/sdl/SdlPreferencePath.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace {
// Resident memory of this process in kB (VmRSS), 0 where the system does not tell.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}
} // namespace

int RunWindow(const WindowRunOptions& options, std::ostream& out, std::ostream& err) {
    const auto launched = std::chrono::steady_clock::now();
    if (!std::filesystem::is_directory(options.contentDir)) {
        err << "Guildhall's content folder was not found at " << options.contentDir.string()
            << " (build the game first, or pass --content-dir DIR)\n";
        return 1;
    }

    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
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

    Game game(GameOptions{dataDir, options.contentDir, options.seed.value_or(SeedFromTime()), std::move(backend)});
    if (frameLog) game.SetFrameLog(&*frameLog);
    if (options.benchFirstFrame) {
        game.Frame();
        const auto drawn = std::chrono::steady_clock::now();
        // steady_clock is the system's monotonic clock: the benchmark compares it with the
        // moment it started this process.
        out << "first-frame-monotonic-ns " << std::chrono::duration_cast<std::chrono::nanoseconds>(drawn.time_since_epoch()).count()
            << "\nfirst-frame-since-main-ms "
            << std::chrono::duration<double, std::milli>(drawn - launched).count() << "\nresident-kb "
            << ResidentKilobytes() << "\n"
            << std::flush;
        game.Quit();
        return 0;
    }
    while (!game.QuitRequested()) game.Frame();
    game.Quit();
    return 0;
}
