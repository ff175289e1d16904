#pragma once
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// A lasting warning across the top of the screen while the save file cannot be written (a full
// disk, a folder that cannot be written to): the player's progress is not being kept. The game
// keeps trying to write at a gentle pace; the banner goes as soon as a write succeeds. It takes
// no touches, so play goes on beneath it.
//
// Screen parts:
//   SaveFailureBanner.banner  the red strip (hidden while saves succeed)
//   SaveFailureBanner.text    the warning
class SaveFailureBanner : public Manager<SaveFailureBanner> {
    ScreenPart<Image> root_;

public:
    SaveFailureBanner();
    ~SaveFailureBanner();
    // Hangs the banner into the overlay layer and starts following the save's state.
    void Build(Node& parent);

    Image& banner;
    Label& text;

private:
    Routine Follow();

    RoutineHandle follow_;
};
