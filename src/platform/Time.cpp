#include "platform/Time.h"

#include <cmath>

namespace {
// The clock of the running game. One frame loop feeds it; everything else only reads it.
struct GameClock {
    float delta = 0.0f;
    double now = 0.0;
    long long frames = 0;
};

GameClock& Clock() {
    static GameClock clock;
    return clock;
}
}  // namespace

float Time::Delta() { return Clock().delta; }

double Time::Now() { return Clock().now; }

void Time::Advance(float dt) {
    // A broken step (a clock that jumped back, a division by zero upstream) must not run
    // time backwards or poison every later sum.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    GameClock& clock = Clock();
    clock.delta = dt;
    clock.now += static_cast<double>(dt);
    ++clock.frames;
}

void Time::Reset() { Clock() = GameClock{}; }

long long Time::FrameCount() { return Clock().frames; }
