#pragma once
#include <functional>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Node.h"
#include "ui/ScreenPart.h"

// The popup that opens when an applicant is hired into a full roster: buy one more roster
// slot (200 gold, then 200 more for every slot bought before), go to the roster, or close.
// The applicant's card has sprung back and stays at the front; the player swipes again.
//
// Screen parts:
//   MaxSlotPopup.screen        whole popup (hidden when closed)
//   MaxSlotPopup.dim           darkening behind the panel; swallows touches
//   MaxSlotPopup.panel         the parchment panel
//   MaxSlotPopup.titleText     "Roster Full"
//   MaxSlotPopup.messageText   what the popup offers
//   MaxSlotPopup.buyButton     buys the slot: the coin and MaxSlotPopup.costText, the price;
//                              white and active when the gold covers it, red and inactive if not
//   MaxSlotPopup.manageButton  opens the roster (shown once the roster list exists)
//   MaxSlotPopup.closeButton   closes the popup
// A button's caption is its name + "Text" (MaxSlotPopup.closeButtonText).
class MaxSlotPopup : public Manager<MaxSlotPopup> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    MaxSlotPopup();
    // Hangs the popup into the popup layer of the main screen.
    void Build(Node& parent);

    // Shows the popup with the current price (class-level, on `current`).
    static void OpenMaxSlotPopup();
    void SetupMaxSlotPopup();
    // The price of the next slot: 200 x (slots bought + 1).
    static int GetGoldCost();

    void OnClickIncreaseCapacity();
    void OnClickManageUnits();
    void OnClickClose();
    bool IsOpen() const { return screen.visible; }

    // Opens the roster list (set by the roster screens); while unset the popup offers no way
    // to the roster.
    static inline std::function<void()> openUnitList;

    Node& screen;
    Image& panel;
    Label& messageText;
    Button& buyButton;
    Label& costText;
    Button& manageButton;
    Button& closeButton;

private:
    void Hide();
};
