#pragma once
#include "platform/Node.h"
#include "platform/Routine.h"

// Keeps a card's portrait square with the card while the card tilts under the finger: every
// frame the portrait's frame is turned to the card's own rotation, whatever the parts between
// the two do, so the portrait never shows crooked inside its frame or clipped across the corner.
//
// The behaviour does not own its parts: the card builds them and keeps this beside them.
class UnitImageCorrection {
public:
    UnitImageCorrection(const Node& card, Node& portrait);
    ~UnitImageCorrection();
    UnitImageCorrection(const UnitImageCorrection&) = delete;
    UnitImageCorrection& operator=(const UnitImageCorrection&) = delete;

    // One frame's turn: the portrait's rotation on screen becomes the card's.
    void Correct();

    // A part's rotation on screen in degrees: its own plus every parent's.
    static float ScreenRotation(const Node& node);

private:
    Routine EveryFrame();

    const Node& card_;
    Node& portrait_;
    RoutineHandle frame_;
};
