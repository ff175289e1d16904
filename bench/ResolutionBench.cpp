// What closing the viewing of quests that came home costs in the running game, on the
// mid-game state (MidGameState.h: day 23, 20 adventurers) with its four quests under way all
// finished, each party gaining levels, side by side with the raw atomic write of the same file:
//
//  CloseQuestSummary  the finger taps the all-quest summary's close button; timed from the tap
//                     to the end of that frame, when the experience and levels, motivation,
//                     gold, the day's quest gold, achievements, objectives and the cleared
//                     viewing are on disk (the grouping makes it one write)
//  StoreViewing       the frame in which the check takes the four quests out of the list under
//                     way, works out the level-ups and stores the viewing
//  RawAtomicWrite     the bytes of the same save file written atomically, no game work
//
// writes/op counts the save file's writes (DataPersistenceManager's counter). The ratios to
// RawAtomicWrite are printed at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MidGameState.h"
#include "RatioReporter.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveUtility.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "quests/QuestCompleteChecker.h"
#include "ui/FadeTransition.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchFolder() {
    static const fs::path folder = fs::current_path() / ("resolution-bench-data-" + std::to_string(::getpid()));
    return folder;
}

std::unique_ptr<Game> StartGame(const fs::path& data) {
    return std::make_unique<Game>(GameOptions{data, GUILDHALL_CONTENT_DIR, 7, CreateHeadlessBackend({})});
}

// The mid-game save with its four quests home this morning, every one won by a party that
// levels up, and no deck dealt yet.
const std::string& SaveWithFourQuestsHome() {
    static const std::string bytes = [] {
        const fs::path folder = BenchFolder() / "build";
        fs::remove_all(folder);
        {
            auto game = StartGame(folder);
            midgame::Build();
            SaveBatch batch;
            std::vector<QuestData> quests;
            for (int q = 0; q < 4; ++q) {
                QuestData quest = midgame::Quest(q, {midgame::Adventurer(q * 3).Id, midgame::Adventurer(q * 3 + 1).Id,
                                                     midgame::Adventurer(q * 3 + 2).Id});
                quest.DaysElapsed = quest.Time;
                quest.IsSuccessful = true;
                quest.RewardExp = 40;
                quests.push_back(quest);
            }
            SaveUtility::SaveQuestsInProgress(quests);
            SaveUtility::SavePaperDecisions(std::nullopt);
            game->Quit();
        }
        std::string saved = ReadWholeFile(folder / "data.game");
        fs::remove_all(folder);
        return saved;
    }();
    return bytes;
}

bool Shown(Game& game, const char* name) {
    const Node* node = game.GetScene().FindNode(name);
    return node != nullptr && node->IsVisibleInHierarchy();
}

void Tap(Game& game, const char* name) {
    const Vec2 at = game.GetScene().FindNode(name)->WorldRect().Centre();
    Input::PointerDown(at.x, at.y);
    Input::PointerUp(at.x, at.y);
}

// A game on the save, run to the moment before the check stores the viewing (`toSummary`
// false) or to the all-quest summary (true).
struct Viewing {
    explicit Viewing(bool toSummary) {
        fs::remove_all(folder);
        WriteFileAtomically(folder / "data.game", SaveWithFourQuestsHome());
        game = StartGame(folder);
        if (!toSummary) return;
        for (int frame = 0; frame < 5000 && !Shown(*game, "QuestCompleteChecker.questSummaryCloseButton"); ++frame) {
            for (const char* button : {"QuestCompleteChecker.levelledSummaryCloseButton", "QuestCompleteChecker.continueButton",
                                       "QuestCompleteChecker.skipButton"}) {
                if (Shown(*game, button)) {
                    Tap(*game, button);
                    break;
                }
            }
            game->Frame();
        }
    }
    const fs::path folder = BenchFolder() / "viewing";
    std::unique_ptr<Game> game;
};

void CloseQuestSummary(benchmark::State& state) {
    long long writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto viewing = std::make_unique<Viewing>(true);
        if (!Shown(*viewing->game, "QuestCompleteChecker.questSummaryCloseButton")) {
            state.SkipWithError("the viewing never reached its summary");
            break;
        }
        const long long before = DataPersistenceManager::FileWriteCount();
        state.ResumeTiming();
        Tap(*viewing->game, "QuestCompleteChecker.questSummaryCloseButton");
        viewing->game->Frame();
        state.PauseTiming();
        writes += DataPersistenceManager::FileWriteCount() - before;
        if (QuestCompleteChecker::IsCompletedQuestBeingShown() || DataPersistenceManager::HasUnsavedChanges()) {
            state.SkipWithError("the close did not store the results");
            break;
        }
        viewing.reset();
        state.ResumeTiming();
    }
    state.counters["writes/op"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
}

void StoreViewing(benchmark::State& state) {
    long long writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto viewing = std::make_unique<Viewing>(false);
        // The frames before the check are the opening curtain; the one that stores is timed.
        for (int frame = 0; frame < 2000 && FadeTransition::IsFadeInProgress(); ++frame) viewing->game->Frame();
        const long long before = DataPersistenceManager::FileWriteCount();
        state.ResumeTiming();
        viewing->game->Frame();
        state.PauseTiming();
        writes += DataPersistenceManager::FileWriteCount() - before;
        if (!LoadUtility::GetQuestCompleteTracker()) {
            state.SkipWithError("the check did not store the viewing in the frame after the curtain");
            break;
        }
        viewing.reset();
        state.ResumeTiming();
    }
    state.counters["writes/op"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
}

void RawAtomicWrite(benchmark::State& state) {
    TimeRawAtomicWrite(state, SaveWithFourQuestsHome(), BenchFolder() / "raw" / "data.game");
}

} // namespace

BENCHMARK(RawAtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CloseQuestSummary)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20);
BENCHMARK(StoreViewing)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20);

int main(int argc, char** argv) {
    return RunWithRatiosToRawWrite(argc, argv, {"CloseQuestSummary", "StoreViewing"}, BenchFolder());
}
