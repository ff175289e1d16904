#pragma once
// The console report of a benchmark program, followed by the ratio of each named benchmark's
// mean real time to that of the baseline (the raw atomic write, say), one line each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::vector<std::string> names, std::string baseline)
        : names_(std::move(names)), baseline_(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::string& name : names_) {
            if (times_.count(name) && times_.count(baseline_) && times_[baseline_] > 0) {
                std::printf("%-40s %.3f\n", (name + " / " + baseline_).c_str(), times_[name] / times_[baseline_]);
            }
        }
    }

private:
    std::vector<std::string> names_;
    std::string baseline_;
    std::map<std::string, double> times_;
};

// The baseline of the save benchmarks: the plain atomic write of the same bytes the game saves.
inline void TimeRawAtomicWrite(benchmark::State& state, const std::string& bytes, const std::filesystem::path& file) {
    for (auto _ : state) WriteFileAtomically(file, bytes);
    state.counters["writes/op"] = 1;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The whole of a save benchmark's main: quiet log, the benchmarks with their ratios to the raw
// write, and the bench's scratch folder removed at the end.
inline int RunWithRatiosToRawWrite(int argc, char** argv, std::vector<std::string> names,
                                   const std::filesystem::path& scratch) {
    Log::SetSink([](LogLevel, const std::string&) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(names), "RawAtomicWrite");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
