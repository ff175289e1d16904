/*
 * Keeps the running tweens in one function-local TweenRunner that the static Tween functions and
 * the handles share, with no locking, so calls belong on one thread. Tween::Value adds an entry,
 * Update advances it through Advance, and cancelling by handle or owner merely clears its alive
 * flag. Dead entries are erased after the pass, because a callback may cancel tweens, its own
 * included, while the list is being walked.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace {
// As for timed waits: a sum of float frame steps may fall a hair short of the duration it
// stands for, and a tween must not linger one frame at 99.99 %.
constexpr double kEndTolerance = 1e-5;

struct Running {
    std::uint64_t id = 0;
    const void* owner = nullptr;
    float from = 0.0f;
    float to = 0.0f;
    double duration = 0.0;
    double elapsed = 0.0;
    Ease ease = Ease::Linear;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    // Cleared by cancelling, finishing or failing; a dead entry is passed over until it is erased.
    bool alive = true;
};

// Every running tween. Tweens started during an Update wait in `pending`, so the list being
// updated never moves under a callback that is running.
struct TweenRunner {
    std::vector<Running> active;
    std::vector<Running> pending;
    std::uint64_t nextId = 1;
    bool updating = false;
};

TweenRunner& Runner() {
    static TweenRunner runner;
    return runner;
}

void LogCallbackError() {
    try {
        // Rethrows the exception being handled to learn its type, so this may only be called from
        // a catch block; with none in flight it would end the program.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("A tween ended with an error that is not a std::exception");
    }
}

// Calls the predicate for living tweens in both lists and stops at the first true. A search
// returns true on a match, while counting and cancelling by owner return false to reach them all.
template <class Predicate>
void ForEachAlive(Predicate&& predicate) {
    TweenRunner& runner = Runner();
    for (Running& tween : runner.active) {
        if (tween.alive && predicate(tween)) return;
    }
    for (Running& tween : runner.pending) {
        if (tween.alive && predicate(tween)) return;
    }
}

// Advances one tween; false when it has ended (finished, cancelled or failed).
void Advance(Running& tween, float dt) {
    tween.elapsed += static_cast<double>(dt);
    // With a duration of 0.3, an elapsed 0.299995 already counts as the end.
    const bool ends = tween.elapsed + kEndTolerance >= tween.duration;
    try {
        if (ends) {
            // The end is set exactly, not as the curve's last rounded value.
            if (tween.onUpdate) tween.onUpdate(tween.to);
            if (!tween.alive) return;  // cancelled by its own callback: no completion
            // Cleared before onComplete, so that callback sees this tween as inactive and may
            // start a successor for the same owner.
            tween.alive = false;
            if (tween.onComplete) tween.onComplete();
        } else {
            // A zero duration always takes the branch above, so this never divides by zero.
            const float t = static_cast<float>(tween.elapsed / tween.duration);
            const float value = tween.from + (tween.to - tween.from) * Tween::Evaluate(tween.ease, t);
            if (tween.onUpdate) tween.onUpdate(value);
        }
    } catch (...) {
        tween.alive = false;
        LogCallbackError();
    }
}
}  // namespace

void TweenHandle::Cancel() const {
    if (id_ == 0) return;
    ForEachAlive([this](Running& tween) {
        if (tween.id != id_) return false;
        tween.alive = false;
        return true;
    });
}

bool TweenHandle::IsActive() const {
    bool found = false;
    if (id_ == 0) return false;
    ForEachAlive([&](const Running& tween) { return found = tween.id == id_; });
    return found;
}

TweenHandle Tween::Value(const void* owner, float from, float to, float duration, Ease ease,
                         std::function<void(float)> onUpdate, std::function<void()> onComplete) {
    TweenRunner& runner = Runner();
    Running tween;
    tween.id = runner.nextId++;
    tween.owner = owner;
    tween.from = from;
    tween.to = to;
    // A NaN duration also becomes 0 here, since std::max keeps its first argument when the
    // comparison fails.
    tween.duration = std::max(0.0, static_cast<double>(duration));
    tween.ease = ease;
    tween.onUpdate = std::move(onUpdate);
    tween.onComplete = std::move(onComplete);
    (runner.updating ? runner.pending : runner.active).push_back(std::move(tween));
    return TweenHandle(runner.nextId - 1);
}

void Tween::Cancel(const void* owner) {
    ForEachAlive([owner](Running& tween) {
        if (tween.owner == owner) tween.alive = false;
        return false;
    });
}

bool Tween::IsTweening(const void* owner) {
    bool found = false;
    ForEachAlive([&](const Running& tween) { return found = tween.owner == owner; });
    return found;
}

void Tween::Update(float dt) {
    TweenRunner& runner = Runner();
    if (runner.updating) {
        Log::Error("Tweens updated from inside a tween callback; the inner update was skipped");
        return;
    }
    if (!(dt >= 0.0f)) dt = 0.0f;  // also catches NaN
    runner.updating = true;
    // Value cannot grow this vector while updating is set, so the reference handed to Advance
    // stays valid.
    for (std::size_t i = 0; i < runner.active.size(); ++i) {
        if (runner.active[i].alive) Advance(runner.active[i], dt);
    }
    runner.updating = false;
    std::erase_if(runner.active, [](const Running& tween) { return !tween.alive; });
    for (Running& tween : runner.pending) {
        if (tween.alive) runner.active.push_back(std::move(tween));
    }
    runner.pending.clear();
}

void Tween::CancelAll() {
    TweenRunner& runner = Runner();
    for (Running& tween : runner.active) tween.alive = false;
    runner.pending.clear();
    // During an update the entries stay in place, since one of them owns the callback now running;
    // Update erases them afterwards.
    if (!runner.updating) runner.active.clear();
}

int Tween::Count() {
    int count = 0;
    ForEachAlive([&](const Running&) {
        ++count;
        return false;
    });
    return count;
}

float Tween::Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        // Fast at first, then slowing: t = 0.5 gives 0.75.
        case Ease::OutQuad:
            return t * (2.0f - t);
    }
    return t;
}
