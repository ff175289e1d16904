/*
 * Animates a node by running a 0-to-1 tween and mapping its value onto one property. Each function
 * copies the starting value when it is called, then gives Run a callback that blends from there to
 * the target. The callbacks hold the node by reference and write straight into its public fields.
 */
#include "platform/NodeTween.h"

#include <utility>

namespace NodeTween {
namespace {
// The node outlives its tweens: its destructor cancels them, so the reference stays good.
template <class Apply>
TweenHandle Run(Node& node, float duration, Ease ease, Apply apply, std::function<void()> onComplete) {
    return Tween::Value(&node, 0.0f, 1.0f, duration, ease, std::move(apply), std::move(onComplete));
}

// At t = 1 rounding can miss the target: from 100000000 to 1 in floats this gives 0. The callbacks
// therefore assign `to` itself once t reaches 1.
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

TweenHandle Move(Node& node, Vec2 to, float duration, Ease ease, std::function<void()> onComplete) {
    const Vec2 from = node.position;
    return Run(node, duration, ease, [&node, from, to](float t) { node.position = t >= 1.0f ? to : Lerp(from, to, t); },
               std::move(onComplete));
}

TweenHandle MoveX(Node& node, float to, float duration, Ease ease, std::function<void()> onComplete) {
    const float from = node.position.x;
    // Writes x alone, so a MoveY on the same node can run alongside; Move writes both.
    return Run(node, duration, ease, [&node, from, to](float t) { node.position.x = t >= 1.0f ? to : Lerp(from, to, t); },
               std::move(onComplete));
}

TweenHandle MoveY(Node& node, float to, float duration, Ease ease, std::function<void()> onComplete) {
    const float from = node.position.y;
    return Run(node, duration, ease, [&node, from, to](float t) { node.position.y = t >= 1.0f ? to : Lerp(from, to, t); },
               std::move(onComplete));
}

TweenHandle Rotate(Node& node, float to, float duration, Ease ease, std::function<void()> onComplete) {
    // Angles are blended as plain numbers, without wrapping: from 350 to 10 the node turns back
    // through 180.
    const float from = node.rotation;
    return Run(node, duration, ease, [&node, from, to](float t) { node.rotation = t >= 1.0f ? to : Lerp(from, to, t); },
               std::move(onComplete));
}

TweenHandle Scale(Node& node, float to, float duration, Ease ease, std::function<void()> onComplete) {
    return Scale(node, Vec2{to, to}, duration, ease, std::move(onComplete));
}

TweenHandle Scale(Node& node, Vec2 to, float duration, Ease ease, std::function<void()> onComplete) {
    const Vec2 from = node.scale;
    return Run(node, duration, ease, [&node, from, to](float t) { node.scale = t >= 1.0f ? to : Lerp(from, to, t); },
               std::move(onComplete));
}

TweenHandle Fade(Node& node, float to, float duration, Ease ease, std::function<void()> onComplete) {
    // Only alpha changes; after a fade to 0 `visible` is still what it was.
    const float from = node.alpha;
    return Run(node, duration, ease, [&node, from, to](float t) { node.alpha = t >= 1.0f ? to : Lerp(from, to, t); },
               std::move(onComplete));
}
} // namespace NodeTween
