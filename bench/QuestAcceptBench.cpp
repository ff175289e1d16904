// What sending a party on a quest costs in the running game, on the mid-game state
// (MidGameState.h: day 23, 20 adventurers, 4 quests under way) with a quest at the front of the
// deck and a party of three staffed on it through the party screen, side by side with the raw
// atomic write of the save file that the acceptance leaves:
//
//  AcceptBySwipe        the finger lets go of the staffed card dragged past the threshold;
//                       timed from the release to the end of that frame, when the quest under
//                       way (days, gold and outcome fixed), the objective, the replaced requests
//                       and the deck without the card are on disk
//  AcceptByQuickStart   the party screen's quick start: timed from the tap to the end of the
//                       frame that stores the quest (the screen closes, a short pause, then the
//                       card is sent as if swiped right)
//  RawAtomicWrite       the bytes of the same save file written atomically, no game work
//
// writes/op counts the save file's writes over the timed frames (DataPersistenceManager's
// counter); the aim is one. The ratios to RawAtomicWrite are printed at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DecisionSetup.h"
#include "RatioReporter.h"
#include "core/DataPersistenceManager.h"
#include "platform/Log.h"
#include "quests/QuestUnitRow.h"

namespace fs = std::filesystem;

namespace {

using namespace decision;

// Three adventurers at home (not away, not fatigued): a Mage with Earth among them.
const std::vector<std::string>& Party() {
    static const std::vector<std::string> ids{midgame::Adventurer(2).Id, midgame::Adventurer(5).Id,
                                              midgame::Adventurer(8).Id};
    return ids;
}

const std::string& SaveWithQuestFront() {
    static const std::string bytes = MidGameSave(midgame::Quest(21, {}));
    return bytes;
}

std::size_t QuestsUnderWay() { return LoadUtility::GetQuestsInProgress().size(); }

// A game on the save with the party staffed on the front quest through the party screen, the
// screen still open.
struct Staffed {
    Staffed() {
        const fs::path data = BenchFolder() / "play";
        fs::remove_all(data);
        WriteFileAtomically(data / "data.game", SaveWithQuestFront());
        game = StartGame(data);
        driver = std::make_unique<HeadlessDriver>(*game);
        for (int frame = 0; frame < 1200 && !FrontCardReady(); ++frame) game->Frame();
        if (!FrontCardReady()) throw std::runtime_error("the deck never came up");
        driver->Tap("Quest.slot1");
        for (const std::string& id : Party()) driver->Tap(QuestUnitRow::NameFor(id));
        questsBefore = QuestsUnderWay();
    }
    bool Sent() const { return QuestsUnderWay() == questsBefore + 1; }

    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
    std::size_t questsBefore = 0;
};

void Report(benchmark::State& state, long long writes) {
    state.counters["writes/op"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
}

void AcceptBySwipe(benchmark::State& state) {
    long long writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Staffed> staffed(std::in_place);
        staffed->driver->Tap("QuestUnitList.closeButton");
        const Vec2 start = staffed->driver->FrontCardCentre();
        const Vec2 end = start + Vec2{0.5f * static_cast<float>(staffed->game->GetScene().ScreenWidth()), 0.0f};
        Input::PointerDown(start.x, start.y);
        staffed->game->Frame();
        for (int step = 1; step <= HeadlessDriver::DRAG_FRAMES; ++step) {
            Input::PointerMove(start.x + (end.x - start.x) * static_cast<float>(step) / HeadlessDriver::DRAG_FRAMES,
                               start.y);
            staffed->game->Frame();
        }
        const long long before = DataPersistenceManager::FileWriteCount();
        state.ResumeTiming();
        Input::PointerUp(end.x, end.y);
        staffed->game->Frame();
        state.PauseTiming();
        writes += DataPersistenceManager::FileWriteCount() - before;
        if (!staffed->Sent() || DataPersistenceManager::HasUnsavedChanges()) {
            state.SkipWithError("the release did not store the quest whole");
            break;
        }
        staffed.reset();
        state.ResumeTiming();
    }
    Report(state, writes);
}

void AcceptByQuickStart(benchmark::State& state) {
    long long writes = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Staffed> staffed(std::in_place);
        const long long before = DataPersistenceManager::FileWriteCount();
        state.ResumeTiming();
        staffed->driver->Tap("QuestUnitList.quickStartButton");
        frames += 2;
        for (int frame = 0; frame < 120 && !staffed->Sent(); ++frame, ++frames) staffed->game->Frame();
        state.PauseTiming();
        writes += DataPersistenceManager::FileWriteCount() - before;
        if (!staffed->Sent() || DataPersistenceManager::HasUnsavedChanges()) {
            state.SkipWithError("the quick start did not store the quest whole");
            break;
        }
        staffed.reset();
        state.ResumeTiming();
    }
    Report(state, writes);
    state.counters["frames/op"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

// The save file as one acceptance leaves it, made once.
const std::string& SaveAfterAcceptance() {
    static const std::string bytes = [] {
        Staffed staffed;
        staffed.driver->Tap("QuestUnitList.quickStartButton");
        for (int frame = 0; frame < 120 && !staffed.Sent(); ++frame) staffed.game->Frame();
        return ReadWholeFile(BenchFolder() / "play" / "data.game");
    }();
    return bytes;
}

void RawAtomicWrite(benchmark::State& state) {
    TimeRawAtomicWrite(state, SaveAfterAcceptance(), BenchFolder() / "raw" / "data.game");
}

} // namespace

BENCHMARK(RawAtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(AcceptBySwipe)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(30);
BENCHMARK(AcceptByQuickStart)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(30);

int main(int argc, char** argv) {
    return RunWithRatiosToRawWrite(argc, argv, {"AcceptBySwipe", "AcceptByQuickStart"}, BenchFolder());
}
