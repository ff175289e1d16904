// What a day's deck and one player decision cost in the running game, on a realistic mid-game
// state (MidGameState.h: day 23, 20 adventurers, 4 quests under way), side by side with the
// raw atomic write of the same save file:
//
//  DealLaterDayDeck     one later day's deck: every card generated (applicants, quests,
//                       requests, the shuffle and the closing cards) and the deck saved
//  DealGenerationOnly   the same generation without the save, to show what the write adds
//  AcceptGoldRequest    one complete decision through the real game: the finger lets go of a
//                       request card with a gold cost dragged past the threshold; timed from the
//                       release to the end of that frame, when the gold, the day's breakdown,
//                       the requester's motivation, the counts and the deck are on disk
//  HireApplicant        the same for a hire (pay, breakdown, roster, four achievements, two
//                       objectives, deck): the grouping makes it exactly one write
//  RawAtomicWrite       the bytes of the same save file written atomically, no game work
//
// writes/op counts the save file's writes (DataPersistenceManager's counter); to_next_card counts
// them for the decisions from the release until the next card is at the front (untimed). The
// ratios to RawAtomicWrite are printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MidGameState.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveUtility.h"
#include "day/FadeTransition.h"
#include "day/FrontPaper.h"
#include "day/PaperDecisionManager.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/NoInteraction.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchFolder() {
    static const fs::path folder = fs::current_path() / ("decision-bench-data-" + std::to_string(::getpid()));
    return folder;
}

std::unique_ptr<Game> StartGame(const fs::path& data) {
    return std::make_unique<Game>(GameOptions{data, GUILDHALL_CONTENT_DIR, 7, CreateHeadlessBackend({})});
}

// A request of an adventurer at home: 50 gold for 2 motivation.
RequestData GoldRequest() {
    RequestData request;
    request.UnitDataId = midgame::Adventurer(2).Id;
    request.Text = "Guild master,\nmay I have a little gold for new boots?";
    request.RequirementType = RequestRequirementType::Gold;
    request.RequirementAmount = 50;
    request.AcceptResultType = RequestRewardType::MotivationUp;
    request.AcceptResultAmount = 2;
    request.AcceptMessage = "Thank you!";
    request.RejectResultType = RequestRewardType::MotivationDown;
    request.RejectResultAmount = 1;
    request.RejectMessage = "Oh well.";
    return request;
}

// The save file bytes of the mid-game state with `front` at the front of the day's deck,
// made once through the state layer of a running game.
std::string MidGameSave(const PaperDecision& front) {
    const fs::path folder = BenchFolder() / "build";
    fs::remove_all(folder);
    {
        auto game = StartGame(folder);
        midgame::Build();
        std::vector<PaperDecision> deck = midgame::Deck();
        deck.front() = front;
        // Quests in a deck are as generated: no party yet, so no chance worked out.
        for (auto& card : deck) {
            if (auto* quest = std::get_if<QuestData>(&card)) quest->SuccessChance = 0;
        }
        SaveUtility::SavePaperDecisions(deck);
        game->Quit();
    }
    std::string bytes = ReadWholeFile(folder / "data.game");
    fs::remove_all(folder);
    return bytes;
}

const std::string& SaveWithRequestFront() {
    static const std::string bytes = MidGameSave(GoldRequest());
    return bytes;
}
const std::string& SaveWithApplicantFront() {
    static const std::string bytes = MidGameSave(midgame::Deck().front());
    return bytes;
}

bool FrontCardReady() {
    const PaperDecisionManager* deck = PaperDecisionManager::current;
    return deck != nullptr && deck->frontPaper != nullptr && !PaperDecisionManager::IsSwipeEndAnimationInProgress() &&
           !deck->frontPaper->IsShaking() && !FadeTransition::IsFadeInProgress() && !NoInteraction::IsShown();
}

// A game on `save` whose finger has dragged the front card half a screen to the right and is
// about to let go.
struct ReadyToRelease {
    explicit ReadyToRelease(const std::string& save) {
        const fs::path data = BenchFolder() / "play";
        fs::remove_all(data);
        WriteFileAtomically(data / "data.game", save);
        game = StartGame(data);
        driver = std::make_unique<HeadlessDriver>(*game);
        for (int frame = 0; frame < 1200 && !FrontCardReady(); ++frame) game->Frame();
        if (!FrontCardReady()) throw std::runtime_error("the deck never came up");
        const Vec2 start = driver->FrontCardCentre();
        end = start + Vec2{0.5f * static_cast<float>(game->GetScene().ScreenWidth()), 0.0f};
        Input::PointerDown(start.x, start.y);
        game->Frame();
        for (int step = 1; step <= HeadlessDriver::DRAG_FRAMES; ++step) {
            const Vec2 at = start + (end - start) * (static_cast<float>(step) / HeadlessDriver::DRAG_FRAMES);
            Input::PointerMove(at.x, at.y);
            game->Frame();
        }
        savedBefore = LoadUtility::GetPaperDecisionsData()->size();
    }
    // The release and its frame: the decision is applied and written when the frame ends.
    void Release() const {
        Input::PointerUp(end.x, end.y);
        game->Frame();
    }
    bool Decided() const { return LoadUtility::GetPaperDecisionsData()->size() + 1 == savedBefore; }

    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
    Vec2 end;
    std::size_t savedBefore = 0;
};

void Decision(benchmark::State& state, const std::string& save) {
    long long writes = 0;
    long long flightWrites = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ReadyToRelease> ready(std::in_place, save);
        const long long before = DataPersistenceManager::FileWriteCount();
        state.ResumeTiming();
        ready->Release();
        state.PauseTiming();
        writes += DataPersistenceManager::FileWriteCount() - before;
        if (!ready->Decided() || DataPersistenceManager::HasUnsavedChanges()) {
            state.SkipWithError("the release did not store one whole decision");
            break;
        }
        // The rest of the decision, untimed: the card flies away and the next one comes up.
        for (int frame = 0; frame < 600 && PaperDecisionManager::IsSwipeEndAnimationInProgress(); ++frame) {
            ready->game->Frame();
        }
        flightWrites += DataPersistenceManager::FileWriteCount() - before;
        ready.reset();
        state.ResumeTiming();
    }
    state.counters["writes/op"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
    state.counters["to_next_card"] = static_cast<double>(flightWrites) / static_cast<double>(state.iterations());
}

void AcceptGoldRequest(benchmark::State& state) { Decision(state, SaveWithRequestFront()); }
void HireApplicant(benchmark::State& state) { Decision(state, SaveWithApplicantFront()); }

// The deck of a new later day on the mid-game guild.
void Deal(benchmark::State& state, bool save) {
    const fs::path data = BenchFolder() / "deal";
    fs::remove_all(data);
    WriteFileAtomically(data / "data.game", SaveWithRequestFront());
    auto game = StartGame(data);
    long long writes = 0;
    std::size_t cards = 0;
    for (auto _ : state) {
        const long long before = DataPersistenceManager::FileWriteCount();
        {
            SaveBatch batch;
            const auto deck = PaperDecisionManager::DealPaperDecisions(PaperDecisionManager::CurrentDealConditions(),
                                                                       PaperDecisionManager::GameDealSources());
            cards += deck.size();
            if (save) SaveUtility::SavePaperDecisions(deck);
            benchmark::DoNotOptimize(deck.data());
        }
        writes += DataPersistenceManager::FileWriteCount() - before;
    }
    state.counters["writes/op"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
    state.counters["cards"] = static_cast<double>(cards) / static_cast<double>(state.iterations());
    game.reset();
}

void DealLaterDayDeck(benchmark::State& state) { Deal(state, true); }
void DealGenerationOnly(benchmark::State& state) { Deal(state, false); }

void RawAtomicWrite(benchmark::State& state) {
    const std::string& bytes = SaveWithRequestFront();
    const fs::path file = BenchFolder() / "raw" / "data.game";
    for (auto _ : state) WriteFileAtomically(file, bytes);
    state.counters["writes/op"] = 1;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Keeps the mean real time of every benchmark, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* name : {"DealLaterDayDeck", "DealGenerationOnly", "AcceptGoldRequest", "HireApplicant"}) {
            Ratio(name, "RawAtomicWrite");
        }
    }

private:
    void Ratio(const std::string& a, const std::string& b) {
        if (times.count(a) && times.count(b) && times[b] > 0) {
            std::printf("%-40s %.3f\n", (a + " / " + b).c_str(), times[a] / times[b]);
        }
    }
    std::map<std::string, double> times;
};

} // namespace

BENCHMARK(RawAtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DealLaterDayDeck)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DealGenerationOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(AcceptGoldRequest)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40);
BENCHMARK(HireApplicant)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40);

int main(int argc, char** argv) {
    Log::SetSink([](LogLevel, const std::string&) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchFolder(), ignored);
    return 0;
}
