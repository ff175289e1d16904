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

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DecisionSetup.h"
#include "RatioReporter.h"
#include "core/DataPersistenceManager.h"
#include "core/SaveBatch.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

using namespace decision;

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
    TimeRawAtomicWrite(state, SaveWithRequestFront(), BenchFolder() / "raw" / "data.game");
}

} // namespace

BENCHMARK(RawAtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DealLaterDayDeck)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DealGenerationOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(AcceptGoldRequest)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40);
BENCHMARK(HireApplicant)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(40);

int main(int argc, char** argv) {
    return RunWithRatiosToRawWrite(argc, argv, {"DealLaterDayDeck", "DealGenerationOnly", "AcceptGoldRequest", "HireApplicant"}, BenchFolder());
}
