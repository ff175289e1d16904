#include "quests/UnitHoldButton.h"

namespace {
// Steps of the clock add up with rounding (30 x 1/60 s in single precision is not exactly 0.5).
constexpr double Rounding = 1e-4;
} // namespace

void UnitHoldButton::Press() {
    down_ = true;
    reached_ = false;
    elapsed_ = 0.0;
}

void UnitHoldButton::Release() { down_ = false; }

bool UnitHoldButton::Tick(float dt) {
    if (!IsHolding()) return false;
    elapsed_ += dt > 0.0f ? static_cast<double>(dt) : 0.0;
    if (elapsed_ + Rounding < static_cast<double>(delay) + static_cast<double>(holdTime)) return false;
    reached_ = true;
    down_ = false;
    return true;
}
