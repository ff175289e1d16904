/*
 * Turns a held press into opening the details panel: a press starts the Hold routine afresh, and
 * release or leave runs Up, which clears the flag and stops it.
 */
#include "units/UnitHoldButton.h"

#include "platform/Time.h"
#include "units/UnitDetailsSingle.h"

UnitHoldButton::UnitHoldButton(Node& target, std::function<UnitData()> unit) : unit_(std::move(unit)) {
    target.onPress = [this](const PointerEvent&) {
        pointerDown_ = true;
        holding_.Stop();
        holding_ = Routines::Start(Hold());
    };
    target.onRelease = [this](const PointerEvent&) { Up(); };
    target.onLeave = [this](const PointerEvent&) { Up(); };
}

// Hold reads this object's members, so it must not outlive it.
UnitHoldButton::~UnitHoldButton() { holding_.Stop(); }

void UnitHoldButton::Up() {
    pointerDown_ = false;
    holding_.Stop();
}

Routine UnitHoldButton::Hold() {
    co_await Seconds(delay);
    float held = 0.0f;
    while (pointerDown_ && held < holdTime) {
        co_await NextFrame();
        held += Time::Delta();
    }
    if (!pointerDown_) co_return;
    pointerDown_ = false;
    UnitDetailsSingle::DisplayUnitDetails(unit_());
}
