// The engine layer's per-frame work: the routine scheduler and the tweens, at the counts a
// busy screen of the game reaches (the day overlay, a deck in motion, count-ups and toasts).
#include <benchmark/benchmark.h>

#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// A mix of what the game's routines wait on: frames, seconds and a gate.
Routine Busy(int kind, const bool& gate) {
    for (;;) {
        switch (kind % 3) {
            case 0:
                co_await NextFrame();
                break;
            case 1:
                co_await Seconds(0.25f);
                break;
            default:
                co_await Until([&gate] { return gate; });
                co_await NextFrame();
                break;
        }
    }
}

void SchedulerTick(benchmark::State& state) {
    RoutineScheduler scheduler;
    Time::Reset();
    bool gate = false;
    for (int i = 0; i < state.range(0); ++i) scheduler.Start(Busy(i, gate));
    for (auto _ : state) {
        Time::Advance(kFrame);
        gate = !gate;
        scheduler.Tick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SchedulerTick)->Arg(100);

void StartAndFinishRoutine(benchmark::State& state) {
    RoutineScheduler scheduler;
    Time::Reset();
    auto once = []() -> Routine { co_await NextFrame(); };
    for (auto _ : state) {
        scheduler.Start(once());
        Time::Advance(kFrame);
        scheduler.Tick();
    }
}
BENCHMARK(StartAndFinishRoutine);

void TweenUpdate(benchmark::State& state) {
    Tween::CancelAll();
    float sink = 0.0f;
    const int count = static_cast<int>(state.range(0));
    std::vector<int> owners(static_cast<std::size_t>(count));
    auto startAll = [&] {
        for (int i = 0; i < count; ++i) {
            Tween::Value(&owners[static_cast<std::size_t>(i)], 0.0f, 1.0f, 1e6f, i % 2 ? Ease::Linear : Ease::OutQuad,
                         [&sink](float v) { sink += v; });
        }
    };
    startAll();
    for (auto _ : state) {
        Tween::Update(kFrame);
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * count);
    Tween::CancelAll();
}
BENCHMARK(TweenUpdate)->Arg(200);

void RandomRange(benchmark::State& state) {
    Random::Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(Random::Range(0, 100));
}
BENCHMARK(RandomRange);
}  // namespace

BENCHMARK_MAIN();
