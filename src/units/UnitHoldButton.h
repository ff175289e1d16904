#pragma once
#include <functional>

#include "platform/Node.h"
#include "platform/Routine.h"
#include "units/UnitData.h"

// The long press on a row of the party screen: held for `holdTime` seconds (after `delay`),
// it opens the adventurer's details panel, once per press. Releasing or leaving the row first
// cancels it. It takes over the row's press, release and leave handlers.
class UnitHoldButton {
public:
    // `unit` gives the row's adventurer at the moment the hold completes.
    UnitHoldButton(Node& target, std::function<UnitData()> unit);
    ~UnitHoldButton();
    UnitHoldButton(const UnitHoldButton&) = delete;
    UnitHoldButton& operator=(const UnitHoldButton&) = delete;

    float delay = 0.0f;
    float holdTime = 0.5f;
    bool IsPointerDown() const { return pointerDown_; }

private:
    Routine Hold();
    void Up();
    std::function<UnitData()> unit_;
    bool pointerDown_ = false;
    RoutineHandle holding_;
};
