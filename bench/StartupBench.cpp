// Start-up and steady frames of the whole game, side by side:
//   BM_LaunchToFirstFrame_*   process start to the first frame the window back end shows,
//                             on SDL's offscreen (and dummy) video driver, with the content
//                             loaded; the real executable is launched for each iteration. Also
//                             reports the launched game's resident memory after that frame
//                             (VmRSS) and its CPU time from start to exit.
//   BM_GameFrame_NoDrawing    the game's own work per frame on the main screen at 1080 x 1920:
//                             events, clock, input, routines, tweens, scene (headless back end).
//   BM_GameFrame_DrawCalls    the same plus walking the scene and building every draw call,
//                             against a renderer that draws nothing: the CPU share of drawing a
//                             frame where a GPU does the rasterising.
//   BM_WindowFrame_*          a whole window frame drawn and presented, on SDL's own software
//                             renderer (dummy driver) and on Mesa's GL (offscreen driver):
//                             upper bounds, with no GPU at all.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlWindowBackend.h"

namespace {
std::filesystem::path FreshFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("guildhall-startup-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct Launch {
    bool ok = false;
    double firstFrameMs = 0.0;   // from just before the fork to the child's first drawn frame
    double sinceMainMs = 0.0;    // the child's own count, from main
    double residentMb = 0.0;
    double cpuMs = 0.0;          // the child's whole CPU time, user and system (start to exit)
};

// Starts the executable with --bench-first-frame and reads what it reports.
Launch LaunchToFirstFrame(const std::filesystem::path& dataDir) {
    const auto outFile = dataDir / "launch.out";
    std::vector<std::string> words{GUILDHALL_EXE,   "--bench-first-frame", "--data-dir", dataDir.string(),
                                   "--content-dir", GUILDHALL_CONTENT_DIR, "--seed",     "1"};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_WRONLY);
        if (out < 0 || null < 0) ::_exit(127);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Launch launch;
    int status = 0;
    rusage usage{};
    if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return launch;
    launch.cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;

    std::ifstream report(outFile);
    std::string key;
    long long drawnNs = 0;
    long residentKb = 0;
    while (report >> key) {
        if (key == "first-frame-monotonic-ns") report >> drawnNs;
        if (key == "first-frame-since-main-ms") report >> launch.sinceMainMs;
        if (key == "resident-kb") report >> residentKb;
    }
    const long long startedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    launch.ok = drawnNs > startedNs;
    launch.firstFrameMs = static_cast<double>(drawnNs - startedNs) / 1e6;
    launch.residentMb = static_cast<double>(residentKb) / 1024.0;
    return launch;
}

void LaunchToFirstFrame(benchmark::State& state, const char* videoDriver) {
    ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir = FreshFolder("launch");
    double resident = 0.0, sinceMain = 0.0, cpu = 0.0;
    for (auto _ : state) {
        const Launch launch = LaunchToFirstFrame(dir);
        if (!launch.ok) {
            state.SkipWithError("the game did not reach its first frame");
            break;
        }
        state.SetIterationTime(launch.firstFrameMs / 1000.0);
        resident = launch.residentMb;
        sinceMain += launch.sinceMainMs;
        cpu += launch.cpuMs;
    }
    state.counters["rss_MB"] = resident;
    state.counters["main_to_frame_ms"] = benchmark::Counter(sinceMain, benchmark::Counter::kAvgIterations);
    // On a busy machine the wall time waits for a core; the CPU time does not.
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(dir);
}
// "offscreen" renders through EGL (Mesa's software GL where there is no GPU); "dummy" has no GL
// at all and SDL's own software renderer draws: the difference is the GL driver's start-up.
void BM_LaunchToFirstFrame_Offscreen(benchmark::State& state) { LaunchToFirstFrame(state, "offscreen"); }
void BM_LaunchToFirstFrame_Dummy(benchmark::State& state) { LaunchToFirstFrame(state, "dummy"); }
BENCHMARK(BM_LaunchToFirstFrame_Offscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToFirstFrame_Dummy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A renderer that builds nothing on screen: what remains is the game's side of drawing.
class NullRenderer : public Renderer {
public:
    int OutputWidth() const override { return 1080; }
    int OutputHeight() const override { return 1920; }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    TextureInfo SpriteTexture(const Sprite&) override { return {1, 256, 256}; }
    TextureInfo CornerTexture(int radius, int blur) override {
        const int q = radius + blur;
        return {2, 2 * q, 2 * q};
    }
    TextureInfo TextTexture(const TextRequest& r) override {
        return {3, static_cast<int>(r.boxWidth * 0.6f), static_cast<int>(r.pixelSize * 1.25f)};
    }
    void DrawTriangles(std::uint32_t, const Vertex*, int, const int*, int) override {}
    void SetClip(const Rect*) override {}
};

// A guild past its tutorial, so the day's deck is dealt.
std::filesystem::path GuildFolder(const std::string& name) {
    const auto dir = FreshFolder(name);
    GameData data;
    data.tutorialComplete = true;
    FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
    return dir;
}

// The main screen of day 1 after the opening curtain has lifted: the header, the front card
// and the card behind it, the bottom bar.
struct MainScreenGame {
    explicit MainScreenGame(std::unique_ptr<Backend> backend, const std::string& name)
        : folder{GuildFolder(name)}, game(GameOptions{folder.dir, GUILDHALL_CONTENT_DIR, 1, std::move(backend)}) {
        HeadlessDriver(game).Wait(2.5);
    }
    // Removed once the game is gone: its writer thread may be saving until then.
    struct Folder {
        std::filesystem::path dir;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } folder;
    Game game;
};

void BM_GameFrame_NoDrawing(benchmark::State& state) {
    MainScreenGame main(CreateHeadlessBackend({1080, 1920, 1.0f / 60.0f}), "frame");
    for (auto _ : state) main.game.Frame();
}
BENCHMARK(BM_GameFrame_NoDrawing)->Unit(benchmark::kMicrosecond);

void BM_GameFrame_DrawCalls(benchmark::State& state) {
    MainScreenGame main(CreateHeadlessBackend({1080, 1920, 1.0f / 60.0f}), "drawcalls");
    NullRenderer renderer;
    SceneRenderer drawer;
    for (auto _ : state) {
        main.game.Frame();
        drawer.Draw(main.game.GetScene(), renderer);
    }
}
BENCHMARK(BM_GameFrame_DrawCalls)->Unit(benchmark::kMicrosecond);

// A whole window frame at 1080 x 1920 on the given video driver, drawn and presented.
void WindowFrame(benchmark::State& state, const char* videoDriver) {
    ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowOptions window;
    window.width = 1080;
    window.height = 1920;
    window.vsync = false;
    std::unique_ptr<Backend> backend;
    try {
        backend = CreateWindowBackend(window);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    MainScreenGame main(std::move(backend), std::string("window-") + videoDriver);
    // CPU time is what counts here: the frame pacing sleeps, it does not work.
    for (auto _ : state) main.game.Frame();
}
// SDL's own software renderer (no GL at all): an upper bound, every pixel on the CPU.
void BM_WindowFrame_Software(benchmark::State& state) { WindowFrame(state, "dummy"); }
// Mesa's GL through EGL, on the CPU where there is no GPU (llvmpipe, several threads).
void BM_WindowFrame_OffscreenGL(benchmark::State& state) { WindowFrame(state, "offscreen"); }
// The rasteriser may work on threads of its own: their time counts too.
BENCHMARK(BM_WindowFrame_Software)->Unit(benchmark::kMillisecond)->Iterations(120)->MeasureProcessCPUTime();
BENCHMARK(BM_WindowFrame_OffscreenGL)->Unit(benchmark::kMillisecond)->Iterations(120)->MeasureProcessCPUTime();
} // namespace

BENCHMARK_MAIN();
