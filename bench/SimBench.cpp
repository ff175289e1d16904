// How fast the balance simulator plays, against real-time play.
//
//   SimOneCore   one autoplay after another in this process, every decision checked: simulated
//                days per second of the wall clock, and "x_real_time", the game seconds played
//                (at 60 frames a second, the simulated player swiping as soon as the animations
//                let it, which is as fast as a player can) per wall-clock second.
//   SimAllCores  `guildhall sim` on every core: simulated days per second of the whole machine.
//
// The saves go to a folder in memory (/dev/shm) as the simulator's do. Build with the bench
// preset (Release): cmake --preset bench && cmake --build --preset bench && build/bench/bench/SimBench
#include <benchmark/benchmark.h>

#include <unistd.h>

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

} // namespace

BENCHMARK_MAIN();
