#pragma once
#include <functional>

#include "platform/Geometry.h"
#include "platform/Node.h"
#include "platform/Tween.h"

// Animations of a node's transform and alpha, built on Tween::Value with the node as the
// owner, so Tween::Cancel(&node) stops them all (a node cancels its own tweens when it goes).
// Each starts from the node's value at the moment of the call. A new tween of the same
// property does not stop an older one; cancel first if that is wanted.
namespace NodeTween {
// `position` to `to` (reference units).
TweenHandle Move(Node& node, Vec2 to, float duration, Ease ease = Ease::Linear,
                 std::function<void()> onComplete = {});
// `position.x` only / `position.y` only.
TweenHandle MoveX(Node& node, float to, float duration, Ease ease = Ease::Linear,
                  std::function<void()> onComplete = {});
TweenHandle MoveY(Node& node, float to, float duration, Ease ease = Ease::Linear,
                  std::function<void()> onComplete = {});
// `rotation` to `to` degrees.
TweenHandle Rotate(Node& node, float to, float duration, Ease ease = Ease::Linear,
                   std::function<void()> onComplete = {});
// `scale` to (to, to).
TweenHandle Scale(Node& node, float to, float duration, Ease ease = Ease::Linear,
                  std::function<void()> onComplete = {});
TweenHandle Scale(Node& node, Vec2 to, float duration, Ease ease = Ease::Linear,
                  std::function<void()> onComplete = {});
// `alpha` to `to`.
TweenHandle Fade(Node& node, float to, float duration, Ease ease = Ease::Linear,
                 std::function<void()> onComplete = {});
} // namespace NodeTween
