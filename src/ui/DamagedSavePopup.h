#pragma once
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// Tells the player that their saved guild could not be read: a new guild has begun, and the
// damaged file was kept beside the save under the name shown, so that it can be recovered by
// hand. Shown on the first screen after such a start (once the opening curtain lifts), and
// again should another unreadable save be met; OK or the back key closes it.
//
// Screen parts:
//   DamagedSavePopup.screen       whole popup (hidden when closed)
//   DamagedSavePopup.dim          darkening behind the panel; swallows touches
//   DamagedSavePopup.panel        the parchment panel
//   DamagedSavePopup.titleText    "Save Damaged"
//   DamagedSavePopup.messageText  what happened
//   DamagedSavePopup.fileText     the kept file's name (or that the file was left in place)
//   DamagedSavePopup.okButton     closes the popup (caption DamagedSavePopup.okButtonText)
class DamagedSavePopup : public Manager<DamagedSavePopup> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    DamagedSavePopup();
    ~DamagedSavePopup();
    // Hangs the popup into the popup layer and starts watching the save for damage.
    void Build(Node& parent);

    void OnClickOk();
    bool IsOpen() const { return screen.visible; }

    Node& screen;
    Image& panel;
    Label& messageText;
    Label& fileText;
    Button& okButton;

private:
    Routine Watch();
    void ShowNewDamage();

    RoutineHandle watch_;
    std::size_t told_ = 0;
    bool toldLeftInPlace_ = false;
};
