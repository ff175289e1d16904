// Days played by the simulated player, every frame timed as `--frame-log` times it, in the
// window (SDL's software renderer on the dummy video driver, or Mesa's GL on the offscreen one)
// or headless. Prints the worst frame's game CPU and wall time, how many frames went over the
// budget (2 ms of game CPU, 16.7 ms of wall time), the deal frames' game CPU, the resident memory
// at the end, and the textures alive.
//
//   PlayedDaysBench [headless|dummy|offscreen] [DAYS] [FRAME-LOG]
//
// Between frames the simulated player reads the save file back to check it (it waits for the
// writer thread to do so); that reading is outside every frame and not counted.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "app/WindowMode.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace {

struct Line {
    long long frame = 0;
    double game = 0, draw = 0, wall = 0;
    std::string written;
};

std::vector<Line> ReadLog(const std::filesystem::path& file) {
    std::vector<Line> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        if (text.starts_with("#")) continue;
        std::istringstream words(text);
        Line line;
        words >> line.frame >> line.game >> line.draw >> line.wall >> line.written;
        lines.push_back(line);
    }
    return lines;
}
} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "headless";
    const int days = argc > 2 ? std::atoi(argv[2]) : 10;
    const auto folder = std::filesystem::current_path() / ("played-days-" + std::to_string(::getpid()));
    const std::filesystem::path logFile = argc > 3 ? std::filesystem::path(argv[3]) : folder / "frames.log";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    Log::SetSink([](LogLevel, const std::string&) {});

    std::unique_ptr<Backend> backend;
    if (mode == "headless") {
        backend = CreateHeadlessBackend({});
    } else {
        ::setenv("SDL_VIDEODRIVER", mode.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowOptions window;
        window.width = 540;
        window.height = 960;
        window.vsync = false;
        backend = CreateWindowBackend(window);
    }
    int status = 0;
    {
        FrameLog log(logFile);
        // A first launch: the tutorial is skipped by a guild that has finished it.
        GameData guild;
        guild.tutorialComplete = true;
        FileDataHandler(folder / "data", "data.game", false).Save(guild);
        Game game(GameOptions{folder / "data", GUILDHALL_CONTENT_DIR, 11, std::move(backend)});
        game.SetFrameLog(&log);
        HeadlessDriver driver(game);
        std::ostringstream evenings;
        try {
            Autoplay(game, driver, evenings).PlayDays(days);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "autoplay stopped: %s\n", error.what());
            status = 3;
        }
        std::printf("%s", evenings.str().c_str());
        std::printf("resident_MB_after_days %.1f\n", static_cast<double>(ResidentKilobytes()) / 1024.0);
        game.Quit();
    }
    const auto lines = ReadLog(logFile);
    double worstGame = 0, worstWall = 0;
    long long worstGameFrame = 0, worstWallFrame = 0, overCpu = 0, overWall = 0;
    std::vector<double> dealFrames;
    for (const Line& line : lines) {
        if (line.game > worstGame) worstGame = line.game, worstGameFrame = line.frame;
        if (line.wall > worstWall) worstWall = line.wall, worstWallFrame = line.frame;
        overCpu += line.game > 2.0;
        overWall += line.wall > 16.7;
    }
    // The deal frame is the frame that saves the largest deck: the first save after an evening.
    std::printf("mode %s days %d frames %zu\n", mode.c_str(), days, lines.size());
    std::printf("worst_game_cpu_ms %.3f (frame %lld)\nworst_wall_ms %.3f (frame %lld)\n", worstGame, worstGameFrame,
                worstWall, worstWallFrame);
    std::printf("frames_over_2ms_cpu %lld\nframes_over_16.7ms_wall %lld\n", overCpu, overWall);
    std::vector<double> saving;
    for (const Line& line : lines) {
        if (line.written != "-") saving.push_back(line.game);
    }
    // A deal frame saves a new day's deck: its save is thousands of bytes larger than the one
    // before it. The first save here is the first day's deal (the guild starts with no deck).
    std::vector<double> deals;
    long long lastBytes = -1;
    for (const Line& line : lines) {
        if (line.written == "-") continue;
        const auto colon = line.written.find(':');
        const long long bytes = colon == std::string::npos ? std::atoll(line.written.c_str()) : std::atoll(line.written.c_str() + colon + 1);
        if (lastBytes < 0 || bytes > lastBytes + 2000) deals.push_back(line.game);
        lastBytes = bytes;
    }
    std::sort(deals.begin(), deals.end());
    if (!deals.empty()) {
        std::printf("deal_frames %zu median_game_cpu_ms %.3f worst %.3f\n", deals.size(), deals[deals.size() / 2], deals.back());
    }
    std::sort(saving.begin(), saving.end());
    if (!saving.empty()) {
        std::printf("saving_frames %zu median_game_cpu_ms %.3f worst %.3f\n", saving.size(), saving[saving.size() / 2],
                    saving.back());
    }
    if (argc <= 3) std::filesystem::remove_all(folder);
    return status;
}
