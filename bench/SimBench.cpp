// How fast the balance simulator plays, against real-time play.
//
//   SimOneCore   one autoplay after another in this process, every decision checked: simulated
//                days per second of the wall clock, and "x_real_time", the game seconds played
//                (at 60 frames a second, the simulated player swiping as soon as the animations
//                let it, which is as fast as a player can) per wall-clock second.
//   SimAllCores  `guildhall sim` on every core: simulated days per second of the whole machine.
//   SimScaling   `guildhall sim --jobs 1` against `--jobs J` with J times the runs (J: the
//                SIMBENCH_JOBS environment variable, by default the cores that stand idle now):
//                "speedup" is how many times the days per second of one job J jobs play, and
//                "per_job" that over J; on J free cores it should stay at 0.85 or more.
//
// The saves go to a folder in memory (/dev/shm) as the simulator's do. Build with the bench
// preset (Release): cmake --preset bench && cmake --build --preset bench && build/bench/bench/SimBench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {

constexpr int DAYS = 15;

void UseMemoryFolder() {
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored)) ::setenv("TMPDIR", "/dev/shm", 1);
}

void SimOneCore(benchmark::State& state) {
    UseMemoryFolder();
    Log::SetSink([](LogLevel, const std::string&) {});
    std::uint64_t seed = 1;
    long long days = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        AutoplayOptions options;
        options.days = DAYS;
        options.contentDir = GUILDHALL_CONTENT_DIR;
        options.seed = seed++;
        double lastEvening = 0;
        int evenings = 0;
        options.watch.evening = [&](int, int, bool) {
            lastEvening = Time::Now();
            ++evenings;
        };
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        if (RunAutoplay(options, out, err) != 0) state.SkipWithError(err.str().c_str());
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        days += evenings;
        gameSeconds += lastEvening;
    }
    state.counters["days_per_s"] = static_cast<double>(days) / wallSeconds;
    state.counters["game_s_per_day"] = days > 0 ? gameSeconds / static_cast<double>(days) : 0;
    state.counters["x_real_time"] = gameSeconds / wallSeconds;
}
BENCHMARK(SimOneCore)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void SimAllCores(benchmark::State& state) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto out = std::filesystem::temp_directory_path() / ("guildhall-simbench-" + std::to_string(::getpid()));
    long long days = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const std::string command = std::string("GUILDHALL_PYTHON=/nonexistent ") + GUILDHALL_EXE + " sim --runs " +
                                    std::to_string(cores * 3) + " --days " + std::to_string(DAYS) + " --content-dir " +
                                    GUILDHALL_CONTENT_DIR + " --out " + out.string() + " >/dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("guildhall sim failed");
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::ifstream rows(out / "days.csv");
        std::string line;
        for (std::getline(rows, line); std::getline(rows, line);) ++days;
    }
    std::filesystem::remove_all(out);
    state.counters["days_per_s"] = static_cast<double>(days) / wallSeconds;
    state.counters["cores"] = cores;
}
BENCHMARK(SimAllCores)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Days per second of `guildhall sim` with `jobs` jobs playing `runs` runs.
double SimDaysPerSecond(int jobs, int runs, const std::filesystem::path& out) {
    const std::string command = std::string("GUILDHALL_PYTHON=/nonexistent ") + GUILDHALL_EXE + " sim --runs " +
                                std::to_string(runs) + " --jobs " + std::to_string(jobs) + " --days " +
                                std::to_string(DAYS) + " --content-dir " + GUILDHALL_CONTENT_DIR + " --out " +
                                out.string() + " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream rows(out / "days.csv");
    std::string line;
    long long days = 0;
    for (std::getline(rows, line); std::getline(rows, line);) ++days;
    return static_cast<double>(days) / seconds;
}

// The cores no process is using now (the load average of the last minute taken off).
int IdleCores() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return std::clamp(cores - static_cast<int>(load + 0.5), 1, cores);
}

void SimScaling(benchmark::State& state) {
    const char* chosen = std::getenv("SIMBENCH_JOBS");
    const int jobs = chosen != nullptr ? std::max(1, std::atoi(chosen)) : IdleCores();
    constexpr int RUNS_PER_JOB = 8;
    const auto out = std::filesystem::temp_directory_path() / ("guildhall-simscaling-" + std::to_string(::getpid()));
    double one = 0;
    double many = 0;
    // The best of the rounds of each: on a shared machine the best is the one whose cores were free.
    for (auto _ : state) {
        const double oneNow = SimDaysPerSecond(1, RUNS_PER_JOB, out);
        const double manyNow = SimDaysPerSecond(jobs, RUNS_PER_JOB * jobs, out);
        if (oneNow <= 0 || manyNow <= 0) state.SkipWithError("guildhall sim failed");
        one = std::max(one, oneNow);
        many = std::max(many, manyNow);
    }
    std::filesystem::remove_all(out);
    state.counters["jobs"] = jobs;
    state.counters["one_job_days_per_s"] = one;
    state.counters["days_per_s"] = many;
    state.counters["speedup"] = one > 0 ? many / one : 0;
    state.counters["per_job"] = one > 0 ? many / one / jobs : 0;
}
BENCHMARK(SimScaling)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
