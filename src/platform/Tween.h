#pragma once
#include <cstdint>
#include <functional>

// Interpolation of a value over a duration of game time, with an easing curve. Screen parts
// move, rotate, scale and fade with tweens built on Tween::Value.
//
// Each Tween::Update(dt) (once per frame, from the frame loop) advances every tween by dt and
// calls its onUpdate with the eased value; the tween that reaches its duration calls onUpdate
// with exactly `to`, then onComplete once, and is gone. Nothing is called when a tween starts:
// its first value arrives with the next Update. A tween started during an Update (from a
// callback) starts advancing with the next Update.
// An error thrown by a callback is written to the log and ends that tween only.
enum class Ease { Linear, OutQuad };

// Refers to one tween; copies refer to the same one. A default-made handle refers to none.
class TweenHandle {
public:
    TweenHandle() = default;
    // Ends the tween where it stands; its onComplete is not called.
    void Cancel() const;
    bool IsActive() const;
    std::uint64_t Id() const { return id_; }

private:
    explicit TweenHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
    friend class Tween;
};

class Tween {
public:
    // Tweens a value from `from` to `to` over `duration` seconds. The owner (any object, often
    // the screen part being moved) lets Cancel and IsTweening find the tween later; it is
    // never dereferenced. A duration of 0 or less ends at the next Update.
    static TweenHandle Value(const void* owner, float from, float to, float duration, Ease ease,
                             std::function<void(float)> onUpdate, std::function<void()> onComplete = {});

    // Cancels every tween of the owner; their onComplete is not called.
    static void Cancel(const void* owner);
    static bool IsTweening(const void* owner);
    static void Update(float dt);
    static void CancelAll();
    // Tweens running.
    static int Count();

    // The eased fraction of a tween at t in [0, 1] (t outside is clamped).
    static float Evaluate(Ease ease, float t);
};
