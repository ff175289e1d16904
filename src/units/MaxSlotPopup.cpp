/*
 * Tells the player the roster is full and offers one more slot for gold. The constructor builds
 * the parts once, hidden; OpenMaxSlotPopup refreshes the price and the buttons each time and shows
 * the screen. Price and gold are not stored here but read from LoadUtility both at opening and at
 * the click, so the click repeats the check. Hide only switches visibility, leaving the parts
 * ready for the next opening.
 */
#include "units/MaxSlotPopup.h"

#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "progression/Objective.h"
#include "ui/GameLook.h"
#include "ui/Header.h"
#include "ui/ParchmentPanel.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "units/HiringRules.h"

namespace {

constexpr Vec2 PanelSize{860.0f, 800.0f};
constexpr Vec2 BuyButtonSize{520.0f, 132.0f};
constexpr Vec2 SmallButtonSize{340.0f, 112.0f};

constexpr Color Affordable = Color::FromFloats(1, 1, 1, 1);
constexpr Color TooExpensive = Color::FromFloats(1, 0, 0, 1);

} // namespace

// Members are initialised in the order the class declares them, whatever this list says, and the
// parts build on earlier ones: screen before panel, panel before the message and the buttons,
// buyButton before costText. Keep the declarations in that order.
MaxSlotPopup::MaxSlotPopup()
    : root_("MaxSlotPopup.screen"),
      screen(*root_),
      panel(AddFramedPopupPanel(screen, "MaxSlotPopup", PanelSize)),
      messageText([this]() -> Label& {
          // The title has no member of its own, so it is made inside this initialiser, ahead of
          // the message below it.
          auto& title = AddPanelText(panel, "MaxSlotPopup.titleText", "Roster Full", 110.0f, 100.0f);
          title.face = FontFace::Display;
          title.fontSize = Style::FontHeading + 8.0f;
          title.bold = true;
          title.color = Style::Ink;
          title.wrap = false;
          return AddPanelText(panel, "MaxSlotPopup.messageText",
                              "Every place in the guild is taken.\nBuy one more roster slot?", 250.0f, 150.0f);
      }()),
      buyButton(panel.Add<Button>("MaxSlotPopup.buyButton")),
      costText(buyButton.Add<Label>("MaxSlotPopup.costText", "0")),
      manageButton(AddStyledButton(panel, "MaxSlotPopup.manageButton", "Roster", false)),
      closeButton(AddStyledButton(panel, "MaxSlotPopup.closeButton", "Close", false)) {
    screen.Stretch();
    screen.visible = false;

    messageText.fontSize = Style::FontBody;
    messageText.color = Style::InkSoft;
    messageText.lineSpacing = 1.1f;

    // The buy button: a wax-red plate with the coin and the price.
    buyButton.Place({0.5f, 0.0f}, {0.0f, 410.0f}, BuyButtonSize, {0.5f, 0.0f});
    // StyleButton gives the plate alone. The caption shares this plate with a coin and a price, so
    // it is built by hand here instead of through AddStyledButton.
    StyleButton(buyButton, true);
    buyButton.onClick = [this] { OnClickIncreaseCapacity(); };
    auto& caption = buyButton.Add<Label>("MaxSlotPopup.buyButtonText", "Buy slot");
    // Three parts share the 520 wide plate, measured from its left: caption 40 to 270, coin 282 to
    // 358, price 370 to 500. Widening one means moving those after it.
    caption.Place({0.0f, 0.5f}, {40.0f, 0.0f}, {230.0f, 90.0f}, {0.0f, 0.5f});
    caption.hAlign = HAlign::Left;
    caption.fontSize = Style::FontButton;
    caption.bold = true;
    caption.color = Style::ButtonText;
    caption.wrap = false;
    // Kept after Place and fontSize: the lowering starts from the placed position and goes by the
    // size of the letters.
    CentreCaptionLetters(caption);
    auto& coin = buyButton.Add<Image>("MaxSlotPopup.coinIcon");
    coin.Place({0.0f, 0.5f}, {282.0f, 0.0f}, {76.0f, 76.0f}, {0.0f, 0.5f});
    coin.SetImage(GameLook::GetGoldCurrencySprite());
    coin.preserveAspect = true;
    costText.Place({0.0f, 0.5f}, {370.0f, 0.0f}, {130.0f, 90.0f}, {0.0f, 0.5f});
    costText.hAlign = HAlign::Left;
    costText.face = FontFace::Display;
    costText.fontSize = Style::FontButton + 4.0f;
    costText.bold = true;
    costText.wrap = false;
    costText.minFontSize = Style::FontCaption;
    costText.shadowColor = Color{0, 0, 0, 110};
    costText.shadowOffset = {0.0f, 2.0f};
    CentreCaptionLetters(costText);

    manageButton.Place({0.5f, 0.0f}, {-(SmallButtonSize.x / 2.0f + Style::SpaceS), 592.0f}, SmallButtonSize,
                       {0.5f, 0.0f});
    manageButton.onClick = [this] { OnClickManageUnits(); };
    closeButton.Place({0.5f, 0.0f}, {SmallButtonSize.x / 2.0f + Style::SpaceS, 592.0f}, SmallButtonSize,
                      {0.5f, 0.0f});
    closeButton.onClick = [this] { OnClickClose(); };
    screen.onBack = [this] { OnClickClose(); };
}

void MaxSlotPopup::Build(Node& parent) { root_.AttachTo(parent); }

// Raises an error when there is no instance, so a caller never takes a popup that could not open
// for one that did.
void MaxSlotPopup::OpenMaxSlotPopup() {
    if (current == nullptr) throw GameError("The roster capacity popup is not set up");
    current->SetupMaxSlotPopup();
}

// Follows the count of bought slots, so the answer changes as soon as a purchase is counted: 200
// before the first slot, 400 after it.
int MaxSlotPopup::GetGoldCost() { return HiringRules::GetSlotPrice(LoadUtility::GetUnitSlotsBought()); }

void MaxSlotPopup::SetupMaxSlotPopup() {
    const int price = GetGoldCost();
    costText.SetText(std::to_string(price));
    // Exactly enough gold will do: at a price of 200, 200 gold buys, while 199 turns the price red
    // and disables the button.
    const bool affordable = LoadUtility::GetGold() >= price;
    costText.color = affordable ? Affordable : TooExpensive;
    buyButton.interactable = affordable;

    // Without a roster screen there is nowhere to manage the adventurers from: the close
    // button takes the middle.
    const bool canManage = static_cast<bool>(openUnitList);
    manageButton.visible = canManage;
    closeButton.position.x = canManage ? 0.0f : -(SmallButtonSize.x / 2.0f + Style::SpaceS);

    SoundEffect::PlaySound("alert");
    screen.visible = true;
}

void MaxSlotPopup::OnClickIncreaseCapacity() {
    // The price before this purchase, as the popup shows it.
    const int price = GetGoldCost();
    // The button was enabled by the gold at opening; this goes by the gold at the click. On
    // failure nothing is spent and the popup stays open.
    if (LoadUtility::GetGold() < price) {
        Log::Error("Not enough gold to increase capacity. Button should be uninteractable");
        return;
    }
    // The popup was opened before the last slot on offer was bought elsewhere.
    if (!HiringRules::CanOfferSlot(LoadUtility::GetUnitSlotsBought())) {
        Log::Error("No more roster slots can be bought");
        Hide();
        return;
    }
    SoundEffect::PlaySound("positive");
    // Capacity and the count of bought slots go up together: the first makes the room, the second
    // sets the next price. The price has to be read before the count changes, or a first slot
    // would take 400 gold instead of 200.
    SaveUtility::AddUnitCapacity(1);
    SaveUtility::IncrementUnitSlotsBought();
    Header::AddToGold(-price, false);
    Hide();
    // Comes last, so that the check starts with the slot and the gold already changed.
    Objective::StartCheckForCompleteObjective();
}

void MaxSlotPopup::OnClickManageUnits() {
    SoundEffect::PlaySound("button");
    // Hidden before the callback runs, so the popup does not stay up over the roster it opens.
    Hide();
    if (openUnitList) openUnitList();
}

void MaxSlotPopup::OnClickClose() { Hide(); }

void MaxSlotPopup::Hide() { screen.visible = false; }
