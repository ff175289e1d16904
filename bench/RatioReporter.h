#pragma once
// The console report of a benchmark program, followed by the ratio of each named benchmark's
// mean real time to that of the baseline (the raw atomic write, say), one line each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
