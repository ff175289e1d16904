#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "PngPicture.h"
#include "platform/sdl/SdlTextures.h"

// The window as the executable opens it on SDL's invisible offscreen display: which renderer it
// picks and says it picked, and the simulated player or a recording shown in it.
namespace {
namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

// The offscreen display with no sound; the display's libraries keep allocations past exit,
// which a sanitizer build's leak checker would add to what the test reads.
Environment Offscreen(Environment more = {}) {
    Environment environment{{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    environment.insert(environment.end(), more.begin(), more.end());
    return environment;
}

long long LineCount(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    long long lines = 0;
    while (std::getline(in, line)) lines += line.starts_with("#") ? 0 : 1;
    return lines;
}

class WatchedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() /
               ("guildhall-watched-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work);
        fs::create_directories(work);
    }
    void TearDown() override { fs::remove_all(work); }

    ChildResult FirstFrame(std::vector<std::string> more, const Environment& environment) const {
        std::vector<std::string> arguments{"--data-dir", (work / "data").string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                                           "--bench-first-frame"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunGuildhall(arguments, work, environment, 120.0);
    }

    fs::path work;
};

// The one line that names the renderer: "info: Renderer: cpu path, SDL's software renderer (why)".
std::string RendererLine(const std::string& err) {
    std::smatch found;
    static const std::regex line("Renderer: (cpu|gpu) path, SDL's [^ ]+ renderer \\([^\\n]+\\)");
    return std::regex_search(err, found, line) ? found.str() : std::string();
}
} // namespace

TEST_F(WatchedWindowTest, TheWindowSaysWhichRendererItPickedAndWhy) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Environment environment;
        std::string expected;  // a piece of the renderer's line
    };
    const Case cases[] = {
        {"asked for the CPU", {"--renderer", "cpu"}, Offscreen(),
         "Renderer: cpu path, SDL's software renderer (asked for with --renderer cpu)"},
        // No GL library to be had (and maybe no card's device either): nothing but the CPU can draw.
        {"no GL at all", {}, Offscreen({{"SDL_VIDEO_EGL_DRIVER", "none"}}), "Renderer: cpu path, SDL's software renderer ("},
        {"SDL's software renderer named", {}, Offscreen({{"SDL_RENDER_DRIVER", "software"}}),
         "Renderer: cpu path, SDL's software renderer (SDL_RENDER_DRIVER=software"},
        // Whatever this machine has, the line names a path and why (the table of cases in
        // RenderChoiceTest holds the reasons).
        {"left to choose", {"--renderer", "auto"}, Offscreen(), "Renderer: "},
        {"asked for the graphics card", {"--renderer", "gpu"}, Offscreen(), "asked for with --renderer gpu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult result = FirstFrame(c.arguments, c.environment);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string line = RendererLine(result.err);
        EXPECT_NE(line, "") << result.err;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        EXPECT_NE(result.out.find("first-frame-since-main-ms"), std::string::npos) << "the frame was drawn";
    }
}

TEST_F(WatchedWindowTest, OnlyAutoGpuOrCpuNameARenderer) {
    const ChildResult result = FirstFrame({"--renderer", "fast"}, Offscreen());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("auto, gpu or cpu"), std::string::npos) << result.err;
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"--autoplay", "1", "--frame-log", (work / "f.log").string()},
          std::vector<std::string>{"--headless", "--window"}, std::vector<std::string>{"--window"},
          std::vector<std::string>{"--autoplay", "1", "--renderer", "cpu"}}) {
        const ChildResult wrong = RunGuildhall(refused, work, Offscreen(), 60.0);
        EXPECT_EQ(wrong.status, 2) << refused.front() << " " << refused.back() << ": " << wrong.err;
    }
}

// The simulated player in a window plays the very day it plays headless at the same size, every
// frame logged.
TEST_F(WatchedWindowTest, TheSimulatedPlayerPlaysTheSameDayInAWindow) {
    const std::vector<std::string> common{"--autoplay", "1", "--seed", "11", "--content-dir", GUILDHALL_CONTENT_DIR,
                                          "--width", "540", "--height", "960"};
    std::vector<std::string> headless = common;
    const ChildResult alone = RunGuildhall(headless, work, {}, 240.0);
    ASSERT_EQ(alone.status, 0) << alone.err;

    std::vector<std::string> windowed = common;
    for (const std::string& more : {std::string("--window"), std::string("--frame-log"), (work / "frames.log").string()}) {
        windowed.push_back(more);
    }
    const ChildResult shown = RunGuildhall(windowed, work, Offscreen(), 240.0);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, alone.out) << "the day played in the window is the day played headless";
    EXPECT_NE(shown.out.find("day 1 "), std::string::npos) << shown.out;
    EXPECT_NE(RendererLine(shown.err), "") << shown.err;
    const long long frames = LineCount(work / "frames.log");
    EXPECT_GT(frames, 100) << "a line per frame";
    // The log closes with the first frame the window showed and what the day left in memory.
    std::ifstream log(work / "frames.log");
    std::string line;
    long long firstShown = 0, residentKb = 0;
    while (std::getline(log, line)) {
        std::istringstream words(line);
        std::string hash, key;
        words >> hash >> key;
        if (hash != "#") continue;
        if (key == "first-shown-frame") words >> firstShown;
        if (key == "resident-kb") words >> residentKb;
    }
    EXPECT_GE(firstShown, 1);
    EXPECT_LE(firstShown, SdlTextures::MostHeldFrames + 1) << "the first screen is made within the frames it may be held back";
    EXPECT_GT(residentKb, 10 * 1024);
}

TEST_F(WatchedWindowTest, ARecordingReplaysInAWindowToTheSameSave) {
    std::ofstream(work / "script.txt") << "wait 3\nswipe right\nwait 1.2\nquit\n";
    const fs::path recording = work / "session.rec";
    const ChildResult played = RunGuildhall({"--headless", "--seed", "5", "--data-dir", (work / "played").string(),
                                             "--content-dir", GUILDHALL_CONTENT_DIR, "--record", recording.string(),
                                             "--script", (work / "script.txt").string()},
                                            work, {}, 120.0);
    ASSERT_EQ(played.status, 0) << played.err;
    const ChildResult replay =
        RunGuildhall({"--replay", recording.string(), "--data-dir", (work / "replayed").string(), "--content-dir",
                      GUILDHALL_CONTENT_DIR, "--window", "--renderer", "cpu", "--frame-log", (work / "frames.log").string()},
                     work, Offscreen(), 120.0);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.out.find("the save matches the recording"), std::string::npos) << replay.out;
    EXPECT_EQ(ReadWhole(work / "replayed" / "data.game"), ReadWhole(work / "played" / "data.game"));
    EXPECT_NE(RendererLine(replay.err).find("--renderer cpu"), std::string::npos) << replay.err;
    // 4.2 s of play at 60 frames a second, each frame a line.
    EXPECT_GE(LineCount(work / "frames.log"), 240);
}

namespace {
// How far two pictures of the same frame lie apart.
struct PictureDifference {
    double meanChannel = 0;  // the mean difference of a channel, over every pixel (0 ... 255)
    double shareFar = 0;     // the share of pixels with a channel more than 64 apart (0 ... 1)
    double worstBlock = 0;   // the largest difference of a channel's mean over a block of 12 x 12 pixels
};

PictureDifference Compare(const PngPicture& a, const PngPicture& b) {
    constexpr int Block = 12;
    const int w = a.Width(), h = a.Height();
    const int columns = (w + Block - 1) / Block, rows = (h + Block - 1) / Block;
    std::vector<long> sums(static_cast<std::size_t>(columns * rows) * 6, 0);
    std::vector<long> counts(static_cast<std::size_t>(columns * rows), 0);
    long long total = 0, far = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color p = a.At(x, y), q = b.At(x, y);
            const int d[3] = {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)};
            total += d[0] + d[1] + d[2];
            far += std::max({d[0], d[1], d[2]}) > 64;
            const std::size_t cell = static_cast<std::size_t>((y / Block) * columns + x / Block);
            long* sum = &sums[cell * 6];
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += q.r, sum[4] += q.g, sum[5] += q.b;
            ++counts[cell];
        }
    }
    PictureDifference difference;
    const double pixels = static_cast<double>(w) * h;
    difference.meanChannel = static_cast<double>(total) / (3.0 * pixels);
    difference.shareFar = static_cast<double>(far) / pixels;
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
        for (int channel = 0; channel < 3; ++channel) {
            const double apart = std::abs(static_cast<double>(sums[cell * 6 + channel] - sums[cell * 6 + 3 + channel])) /
                                 static_cast<double>(counts[cell]);
            difference.worstBlock = std::max(difference.worstBlock, apart);
        }
    }
    return difference;
}
} // namespace

// The first day (the tutorial's screens and the evening's bill) as SDL's accelerated renderer
// draws it (on whatever GL the machine has: Mesa's software GL on a machine without a card) and
// as our own fill draws it on the processor: the same pictures, within what the two ways of
// sampling may differ by. They differ at the soft edges of shapes and letters (the GL covers an
// edge pixel by its own rule, ours in 1/256 of a pixel) and where a picture is drawn much smaller
// than it is (the CPU path samples its halved copies, the GL the whole picture): on these
// machines at most 1.1 of a channel on average, 0.2 % of the pixels more than 64 apart, and 22 in
// a 12 x 12 block's mean (the evening's stamp, a large picture drawn small). The limits hold
// twice to three times that, and fail a picture moved by two pixels (48 in a block), a band
// of 30 rows left out (56), a tint of 20 (mean 6), or another screen.
TEST_F(WatchedWindowTest, TheFirstDayLooksTheSameThroughTheGraphicsCardAndTheProcessor) {
    auto play = [this](const std::string& renderer) {
        const fs::path folder = work / renderer;
        fs::create_directories(folder);
        return RunGuildhall({"--autoplay", "1", "--seed", "11", "--content-dir", GUILDHALL_CONTENT_DIR, "--width", "540",
                             "--height", "960", "--window", "--renderer", renderer, "--shots", (folder / "shots").string(),
                             "--data-dir", (folder / "data").string()},
                            folder, Offscreen(), 280.0);
    };
    // Side by side: each is paced to 60 frames a second, and the day is some 1,200 frames.
    auto gpuRun = std::async(std::launch::async, play, "gpu");
    auto cpuRun = std::async(std::launch::async, play, "cpu");
    const ChildResult gpu = gpuRun.get(), cpu = cpuRun.get();
    ASSERT_EQ(gpu.status, 0) << gpu.err;
    ASSERT_EQ(cpu.status, 0) << cpu.err;
    if (gpu.err.find("no accelerated renderer") != std::string::npos) {
        GTEST_SKIP() << "SDL has no accelerated renderer on this machine: " << RendererLine(gpu.err);
    }
    ASSERT_NE(RendererLine(gpu.err).find("gpu path"), std::string::npos) << gpu.err;
    ASSERT_NE(RendererLine(cpu.err).find("cpu path, SDL's software renderer"), std::string::npos) << cpu.err;
    EXPECT_EQ(gpu.out, cpu.out) << "the same day was played";

    int compared = 0;
    for (const auto& entry : fs::directory_iterator(work / "cpu" / "shots")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const PngPicture drawnByCpu(entry.path());
        const PngPicture drawnByGpu(work / "gpu" / "shots" / name);
        ASSERT_TRUE(drawnByCpu.Ok());
        ASSERT_TRUE(drawnByGpu.Ok()) << "the gpu path shot the same moments";
        ASSERT_EQ(drawnByGpu.Width(), drawnByCpu.Width());
        ASSERT_EQ(drawnByGpu.Height(), drawnByCpu.Height());
        const PictureDifference difference = Compare(drawnByCpu, drawnByGpu);
        EXPECT_LE(difference.meanChannel, 3.0);
        EXPECT_LE(difference.shareFar, 0.005);
        EXPECT_LE(difference.worstBlock, 40.0);
        ++compared;
    }
    EXPECT_GE(compared, 5) << "the tutorial's screens and the evening";
}

// Closing the window the simulated player plays in (SDL turns the desktop's SIGTERM into the
// window's close) stops the play where it is: the game quits as a closed window quits it, with
// its quit save, instead of playing on unseen.
TEST_F(WatchedWindowTest, ClosingTheWindowStopsTheSimulatedPlayerAndQuits) {
    const fs::path frames = work / "frames.log";
    const pid_t pid = StartGuildhall({"--autoplay", "1000", "--seed", "11", "--data-dir", (work / "data").string(),
                                      "--content-dir", GUILDHALL_CONTENT_DIR, "--width", "540", "--height", "960", "--window",
                                      "--renderer", "cpu", "--frame-log", frames.string()},
                                     work, Offscreen());
    ASSERT_GT(pid, 0);
    const auto exited = [pid](int& status) { return ::waitpid(pid, &status, WNOHANG) == pid; };
    int status = 0;
    bool ended = false;
    // The play is under way once frames are drawn (a window that cannot open ends the child).
    while (!(ended = exited(status)) && LineCount(frames) < 60) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended && ReadWhole(work / "child.err").find("could not open a window") != std::string::npos) {
        GTEST_SKIP() << ReadWhole(work / "child.err");
    }
    ASSERT_FALSE(ended) << ReadWhole(work / "child.err");
    ::kill(pid, SIGTERM);
    // A guard against a play that goes on, far beyond any quit's length.
    for (int waited = 0; !(ended = exited(status)) && waited < 120 * 100; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the play went on after the window was closed";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by the game";
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWhole(work / "child.err");
    const std::string out = ReadWhole(work / "child.out");
    EXPECT_NE(out.find("the window was closed on day 1: the play stops there"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(work / "data" / "data.game")) << "the quit save";
}
