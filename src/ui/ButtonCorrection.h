#pragma once
#include "platform/Button.h"

// A button whose content sinks while it is pressed: pressing an interactable button moves the
// vertical anchors of everything inside it (all depths, hidden parts too, not the button
// itself) to the pressed band, and letting go (or sliding off) brings them back to the released
// band. The bands are fractions of the button's height measured from its foot, as a
// designer gives them; the horizontal anchors never change. At rest the content sits in the
// middle of the plate (our plates have no raised lip to clear); held, it sinks a tenth.
struct ButtonCorrection {
    float pressedLower = 0.1f;
    float pressedUpper = 0.7f;
    float releasedLower = 0.2f;
    float releasedUpper = 0.8f;

    // Lays the button's content out in the released band and takes the button's press,
    // release and leave (any handlers already set there still run first).
    void AttachTo(Button& button) const;

    // Sets the vertical band of every part below `root`.
    static void SetVerticalAnchors(Node& root, float lower, float upper);
};
