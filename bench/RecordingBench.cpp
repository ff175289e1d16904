// What recording a session costs a frame, beside the frame itself:
//   BM_Frame_NotRecorded          a game frame on the main screen (headless, 1080 x 1920)
//   BM_Frame_Recorded             the same frame while the session is recorded into a file,
//                                 each frame's line written and flushed to the system
//   BM_Frame_KeptForTheSetting    the same frame while the window keeps the session in memory
//                                 for the "Record this session" setting, no file yet
//   BM_RecorderLine_WithTouches   the recorder's own work for one frame of a drag (two
//                                 pointer events), written and flushed, without the game's frame
//   BM_SaveFingerprint            the extra work of a frame that saved: reading the save back
//                                 and its fingerprint, for a save of a day in progress
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "app/Recorder.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "platform/Input.h"
#include "platform/headless/HeadlessBackend.h"

namespace {
std::filesystem::path GuildFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("guildhall-recording-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GameData data;
    data.tutorialComplete = true;
    FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data);
    return dir;
}

// Day 1 after the opening curtain, recorded (or not) from its first frame.
struct RecordedGame {
    enum class Mode { None, File, Kept };
    RecordedGame(const std::string& name, Mode mode) : dir(GuildFolder(name)) {
        SessionStart start = ReadSessionStart(dir);
        game = std::make_unique<Game>(GameOptions{dir, GUILDHALL_CONTENT_DIR, 1, CreateHeadlessBackend({})});
        if (mode == Mode::File) recorder = StartRecording(*game, std::move(start), 1, dir / "session.rec");
        if (mode == Mode::Kept) recorder = std::make_unique<Recorder>(*game, std::move(start), 1, true);
        HeadlessDriver(*game).Wait(2.5);
    }
    ~RecordedGame() {
        recorder.reset();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Game> game;
    std::unique_ptr<Recorder> recorder;
};

void BM_Frame_NotRecorded(benchmark::State& state) {
    RecordedGame main("plain", RecordedGame::Mode::None);
    for (auto _ : state) main.game->Frame();
}
BENCHMARK(BM_Frame_NotRecorded)->Unit(benchmark::kMicrosecond);

void BM_Frame_Recorded(benchmark::State& state) {
    RecordedGame main("file", RecordedGame::Mode::File);
    for (auto _ : state) main.game->Frame();
}
BENCHMARK(BM_Frame_Recorded)->Unit(benchmark::kMicrosecond);

void BM_Frame_KeptForTheSetting(benchmark::State& state) {
    RecordedGame main("kept", RecordedGame::Mode::Kept);
    for (auto _ : state) main.game->Frame();
}
BENCHMARK(BM_Frame_KeptForTheSetting)->Unit(benchmark::kMicrosecond);

void BM_RecorderLine_WithTouches(benchmark::State& state) {
    RecordedGame main("line", RecordedGame::Mode::File);
    float x = 300.0f;
    for (auto _ : state) {
        Input::PointerMove(x, 960.5f);
        Input::PointerMove(x + 7.25f, 961.0f);
        main.recorder->FrameBegun(*main.game);
        main.recorder->FrameEnded(*main.game);
        state.PauseTiming();
        main.game->Frame(); // delivers the moves (and records its own line, untimed)
        x = x > 700.0f ? 300.0f : x + 1.0f;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecorderLine_WithTouches)->Unit(benchmark::kMicrosecond);

void BM_SaveFingerprint(benchmark::State& state) {
    RecordedGame main("fingerprint", RecordedGame::Mode::None);
    state.counters["save_bytes"] = static_cast<double>(std::filesystem::file_size(main.dir / "data.game"));
    for (auto _ : state) benchmark::DoNotOptimize(SaveFingerprint(main.dir));
}
BENCHMARK(BM_SaveFingerprint)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
