// A small driver for profiling one decision under callgrind (or perf), without the benchmark
// loop around it: it sets the mid-game state up, then runs the measured step N times, each in a
// function of its own, so that a profiler can count exactly that step:
//
//   DecisionProfile accept [N]   the release frame of a gold request accepted in the real game
//   DecisionProfile hire [N]     the release frame of an applicant hired in the real game
//   DecisionProfile flight [N]   the frames after that release, until the next card is up
//   DecisionProfile state [N]    one hire straight through the state layer, in one SaveBatch
//   DecisionProfile raw [N]      the atomic write of the same save file's bytes
//
//   valgrind --tool=callgrind --toggle-collect='*Measured*' bench/DecisionProfile hire 5
//
// It prints the mean wall-clock time of the measured step, its processor time in the program and
// in the system (which does almost all of a file write's work), and the file writes. getrusage
// counts in ticks of the system's clock, so take the mean of many runs.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DecisionSetup.h"
#include "StateHire.h"
#include "core/DataPersistenceManager.h"
#include "core/SaveBatch.h"
#include "platform/Log.h"

namespace {

using namespace decision;

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6; }

// The processor time of the process so far: in the program itself, and in the system for it
// (the file write is almost all system time).
struct ProcessorTime {
    double user = 0;
    double system = 0;
    static ProcessorTime Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
    }
};

struct Totals {
    double real = 0;
    double user = 0;
    double system = 0;
    long long writes = 0;
    int runs = 0;
};

// Times one run of step.
void Time(Totals& totals, const std::function<void()>& step) {
    const long long writes = DataPersistenceManager::FileWriteCount();
    const auto start = std::chrono::steady_clock::now();
    const ProcessorTime before = ProcessorTime::Now();
    step();
    const ProcessorTime after = ProcessorTime::Now();
    totals.user += after.user - before.user;
    totals.system += after.system - before.system;
    totals.real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    totals.writes += DataPersistenceManager::FileWriteCount() - writes;
    ++totals.runs;
}

[[gnu::noinline]] void MeasuredRelease(const ReadyToRelease& ready) { ready.Release(); }

[[gnu::noinline]] void MeasuredFlight(const ReadyToRelease& ready) {
    for (int frame = 0; frame < 600 && PaperDecisionManager::IsSwipeEndAnimationInProgress(); ++frame) ready.game->Frame();
}

[[gnu::noinline]] void MeasuredStateHire(const UnitData& unit, const std::vector<PaperDecision>& deck) {
    SaveBatch decision;
    statehire::HireDecision(unit, deck);
}

[[gnu::noinline]] void MeasuredRawWrite(const fs::path& file, const std::string& bytes) { WriteFileAtomically(file, bytes); }

// The release frames of runs decisions, or with flight the frames that follow each of them.
void Decisions(Totals& totals, const std::string& save, int runs, bool flight = false) {
    for (int run = 0; run < runs; ++run) {
        std::optional<ReadyToRelease> ready(std::in_place, save);
        if (flight) {
            ready->Release();
            Time(totals, [&] { MeasuredFlight(*ready); });
        } else {
            Time(totals, [&] { MeasuredRelease(*ready); });
        }
        if (!ready->Decided() || DataPersistenceManager::HasUnsavedChanges()) {
            throw std::runtime_error("the release did not store one whole decision");
        }
    }
}

void StateHires(Totals& totals, int runs) {
    const fs::path folder = BenchFolder() / "state";
    fs::remove_all(folder);
    auto persistence = std::make_unique<DataPersistenceManager>(folder, false);
    auto load = std::make_unique<LoadUtility>();
    auto save = std::make_unique<SaveUtility>();
    DataPersistenceManager::SetupDataPersistenceManager();
    midgame::Build();
    const GameData midGame = LoadUtility::GetGameData();
    const UnitData unit = statehire::Applicant();
    auto deck = midgame::Deck();
    deck.erase(deck.begin());
    for (int run = 0; run < runs; ++run) {
        statehire::Restore(midGame);
        Time(totals, [&] { MeasuredStateHire(unit, deck); });
    }
}

void RawWrites(Totals& totals, int runs) {
    const std::string& bytes = SaveWithRequestFront();
    const fs::path file = BenchFolder() / "raw" / "data.game";
    for (int run = 0; run < runs; ++run) {
        Time(totals, [&] { MeasuredRawWrite(file, bytes); });
        ++totals.writes;
    }
}

} // namespace

int main(int argc, char** argv) {
    Log::SetSink([](LogLevel, const std::string&) {});
    const std::string what = argc > 1 ? argv[1] : "";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    Totals totals;
    try {
        if (what == "accept") {
            Decisions(totals, SaveWithRequestFront(), runs);
        } else if (what == "hire") {
            Decisions(totals, SaveWithApplicantFront(), runs);
        } else if (what == "flight") {
            Decisions(totals, SaveWithApplicantFront(), runs, true);
        } else if (what == "state") {
            StateHires(totals, runs);
        } else if (what == "raw") {
            RawWrites(totals, runs);
        } else {
            std::fprintf(stderr, "usage: %s accept|hire|flight|state|raw [N]\n", argv[0]);
            return 2;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(BenchFolder(), ignored);
    const double perRun = 1e6 / totals.runs;
    std::printf("%s: %d runs, %.1f us real, %.1f us processor (%.1f user, %.1f system), %.2f writes per run\n",
                what.c_str(), totals.runs, perRun * totals.real, perRun * (totals.user + totals.system),
                perRun * totals.user, perRun * totals.system, static_cast<double>(totals.writes) / totals.runs);
    return 0;
}
