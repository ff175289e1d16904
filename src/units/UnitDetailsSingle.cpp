/*
 * Shows one adventurer in a popup panel and lets the player dismiss them, with a second popup for
 * the enlarged portrait. The constructor builds the widgets once and hides them;
 * DisplayUnitDetails then copies an adventurer into unit_, refills the widgets and shows the
 * panel. Dismissal goes from the button, through a warning the player can switch off, to FireUnit,
 * which tests again whether it is allowed and starts a routine. That routine waits for the
 * farewell toast, then takes the adventurer out of the list, the deck and the save and closes the
 * panel. Closing empties unit_, so the routine works on its own copy.
 */
#include "units/UnitDetailsSingle.h"

#include <algorithm>

#include "cards/PaperCardParts.h"
#include "cards/PaperDecisionManager.h"
#include "core/RosterQueries.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "ui/BackKey.h"
#include "ui/GameLook.h"
#include "ui/ReadableInk.h"
#include "ui/HoldMark.h"
#include "ui/ListRow.h"
#include "ui/ParchmentPanel.h"
#include "ui/RequestReplyToast.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "units/TraitInfoSystem.h"
#include "units/UnitsListPopup.h"

using namespace PaperCardParts;

namespace {
constexpr Vec2 PanelSize{960.0f, 1560.0f};
constexpr float Left = 60.0f;
// The text column starts 40 to the right of the portrait, and its width leaves the same margin at
// the right edge as Left does at the other.
constexpr float Column = Left + PortraitSize + 40.0f;
constexpr float ColumnWidth = PanelSize.x - Column - Left;
constexpr float StarSize = 56.0f;
constexpr float AffinityTop = 560.0f;
constexpr float TraitsTop = 800.0f;
// The width is the panel's 960 less a margin of 60 on both sides. With a spacing of 100 and a
// height of 84, neighbouring slots are 16 apart, and the three of them run from 800 down to 1084.
constexpr Vec2 TraitSlotSize{840.0f, 84.0f};
constexpr float TraitSpacing = 100.0f;
constexpr Color Disabled{128, 128, 128, 255};
// The sections' rules run across the panel, as far in from its right edge as from its left.
constexpr float SectionRule = PanelSize.x - 2.0f * Margin;

// Turns a missing preference store into a GameError instead of a null dereference.
Preferences& Prefs() {
    if (Preferences::current == nullptr) throw GameError("The preference store is not open");
    return *Preferences::current;
}

// Tells whether the card at the front of the deck is a request made by this adventurer. A missing
// deck, an empty front or another kind of card all count as no. Requests further back in the deck
// are not looked at.
bool IsFrontRequester(const UnitData& unit) {
    const PaperCard* front = PaperDecisionManager::current ? PaperDecisionManager::GetFrontPaper() : nullptr;
    if (front == nullptr) return false;
    // Kept in a local because std::get_if returns a pointer into it, which must stay valid for the
    // comparison below.
    const PaperDecision card = front->GetPaperData();
    const auto* request = std::get_if<RequestData>(&card);
    return request != nullptr && request->UnitDataId == unit.Id;
}
} // namespace

// FireRoutine draws one of these by index. The array size is fixed at 20, and the language would
// fill missing entries with null pointers, so the number has to change together with the lines.
const std::array<const char*, 20> UnitDetailsSingle::FAREWELL_LINES{
    "No problem, it was a pleasure working with you.",
    "Thanks for everything, I'll find a new guild in no time.",
    "I'll take what I've learned and use it to become an even better adventurer.",
    "I'll miss the guild, but I'm excited for what's next.",
    "No regrets, I've gained valuable experience and memories.",
    "I'll find a new guild to call home soon enough.",
    "Time to explore new horizons and take on new challenges.",
    "I'm ready for a new journey, thanks for everything.",
    "Thanks for everything, keep in touch.",
    "No worries, the adventure never ends for me!",
    "On to new quests, thanks for the journey.",
    "I'll keep exploring, thanks for the adventure.",
    "Farewell, I'll find new battles to fight.",
    "My journey doesn't end here, thanks for the memories.",
    "I'll take this as a sign to seek new horizons.",
    "Adventure awaits, thanks for the push.",
    "I'm grateful for the journey, time to move on.",
    "I'll find my own path, thanks for the guidance.",
    "Thank you for the adventure, on to new challenges.",
    "I'll make my own way, thanks for the inspiration.",
};

// Members are initialised in the order the class declares them, whatever the order written here.
// So root_ and screen must be declared before panel, panel before the widgets added to it, and the
// toggle before the two buttons that find the warning box through its parent.
UnitDetailsSingle::UnitDetailsSingle()
    : root_("UnitDetailsSingle.screen"),
      screen(*root_),
      panel([this]() -> Image& {
          // The dim is added before the panel so that it lies behind it.
          AddPopupDim(screen, "UnitDetailsSingle.dim");
          return screen.Add<Image>("UnitDetailsSingle.panel");
      }()),
      portrait(AddPortrait(panel, "UnitDetailsSingle.portrait")),
      nameText(AddNameText(panel, "UnitDetailsSingle.nameText")),
      classIcon(panel.Add<Image>("UnitDetailsSingle.classIcon")),
      motivationIcon(panel.Add<Image>("UnitDetailsSingle.motivationIcon")),
      levelText(AddLabel(panel, "UnitDetailsSingle.levelText", "", Style::FontBody, Style::Ink)),
      expText(AddLabel(panel, "UnitDetailsSingle.expText", "", Style::FontSmall, Style::InkSoft)),
      expBarFill([this]() -> Image& {
          auto& bar = panel.Add<Image>("UnitDetailsSingle.expBar");
          bar.Place({0.0f, 0.0f}, {Column, 440.0f}, {ColumnWidth, 30.0f}, {0.0f, 0.0f});
          bar.SetFill(Style::SliderTrack, 15.0f);
          auto& fill = bar.Add<Image>("UnitDetailsSingle.expBarFill");
          // Both horizontal anchors start at the left edge and the offsets are zero, so the fill
          // has no width yet. DisplayUnitDetails moves anchorMax.x, and the fill then covers that
          // share of the bar at whatever width the bar has.
          fill.anchorMin = {0.0f, 0.0f};
          fill.anchorMax = {0.0f, 1.0f};
          fill.offsetMin = {0.0f, 0.0f};
          fill.offsetMax = {0.0f, 0.0f};
          fill.SetFill(Style::Brass, 15.0f);
          return fill;
      }()),
      noTraitsText(AddLabel(panel, "UnitDetailsSingle.noTraitsText", "No traits", Style::FontBody, Caption)),
      fireButton(AddStyledButton(panel, "UnitDetailsSingle.fireButton", "Dismiss", true)),
      fireHintText(AddLabel(panel, "UnitDetailsSingle.fireHintText", "", Style::FontSmall, GameLook::GetNegativeColor())),
      closeButton(AddStyledButton(panel, "UnitDetailsSingle.closeButton", "Close", false)),
      fireWarningDim(AddPopupDim(screen, "UnitDetailsSingle.fireWarningDim")),
      fireDoNotRemindToggle([this]() -> Toggle& {
          // The whole warning hangs under its dim, so the dim's visible flag alone shows or hides
          // it, and also serves as the test for whether it is open.
          auto& warning = fireWarningDim.Add<Image>("UnitDetailsSingle.fireWarning");
          warning.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 600.0f});
          StyleParchmentPanel(warning);
          auto& title = AddLabel(warning, "UnitDetailsSingle.fireWarningTitle", "Dismiss this adventurer?",
                                 Style::FontHeading, Style::Ink);
          title.StretchHorizontally(0.0f, 70.0f, 90.0f, Left, Left);
          title.face = FontFace::Display;
          title.bold = true;
          title.minFontSize = Style::FontBody;
          auto& text = AddLabel(warning, "UnitDetailsSingle.fireWarningText",
                                "They leave the guild for good and cannot be hired back.", Style::FontSmall,
                                Style::InkSoft);
          text.StretchHorizontally(0.0f, 180.0f, 110.0f, Left, Left);
          text.wrap = true;
          auto& remind = AddLabel(warning, "UnitDetailsSingle.fireDoNotRemindText", "Don't ask again", Style::FontSmall,
                                  Style::Ink);
          remind.Place({0.0f, 0.0f}, {Left, 310.0f}, {500.0f, 72.0f}, {0.0f, 0.0f});
          remind.hAlign = HAlign::Left;
          auto& toggle = warning.Add<Toggle>("UnitDetailsSingle.fireDoNotRemindToggle");
          toggle.Place({1.0f, 0.0f}, {-Left, 310.0f}, {136.0f, 72.0f}, {1.0f, 0.0f});
          toggle.trackOff = Style::ToggleOff;
          toggle.trackOn = Style::ToggleOn;
          toggle.knob = Style::Knob;
          return toggle;
      }()),
      fireConfirmButton(AddStyledButton(*fireDoNotRemindToggle.Parent(), "UnitDetailsSingle.fireConfirmButton",
                                        "Dismiss", true)),
      fireWarningCloseButton(AddStyledButton(*fireDoNotRemindToggle.Parent(), "UnitDetailsSingle.fireWarningCloseButton",
                                             "Keep", false)) {
    screen.Stretch();
    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, PanelSize);
    StyleParchmentPanel(panel);

    portrait.Place({0.0f, 0.0f}, {Left, 70.0f}, {PortraitSize, PortraitSize}, {0.0f, 0.0f});
    portrait.onClick = [this] { OnClickUnitImage(); };
    nameText.Place({0.0f, 0.0f}, {Column, 70.0f}, {ColumnWidth, 90.0f}, {0.0f, 0.0f});
    nameText.minFontSize = Style::FontCaption;
    classIcon.Place({0.0f, 0.0f}, {Column, 180.0f}, {72.0f, 72.0f}, {0.0f, 0.0f});
    classIcon.preserveAspect = true;
    motivationIcon.Place({0.0f, 0.0f}, {Column + 96.0f, 180.0f}, {72.0f, 72.0f}, {0.0f, 0.0f});
    motivationIcon.preserveAspect = true;
    levelText.Place({0.0f, 0.0f}, {Column, 280.0f}, {ColumnWidth, 70.0f}, {0.0f, 0.0f});
    levelText.hAlign = HAlign::Left;
    levelText.bold = true;
    expText.Place({0.0f, 0.0f}, {Column, 360.0f}, {ColumnWidth, 60.0f}, {0.0f, 0.0f});
    expText.hAlign = HAlign::Left;

    // Builds a separate row for one, two and three stars, all in the same place under the
    // portrait; DisplayUnitDetails leaves one of them visible.
    for (int stars = 1; stars <= 3; ++stars) {
        auto& display = panel.Add<Node>("UnitDetailsSingle.rarity" + std::to_string(stars));
        display.Place({0.0f, 0.0f}, {Left, 70.0f + PortraitSize + 16.0f}, {PortraitSize, StarSize}, {0.0f, 0.0f});
        // Star widths plus gaps of 6, used to centre the row under the portrait: three stars take
        // 3 * 56 + 2 * 6 = 180, so the first starts at (PortraitSize - 180) / 2 and the next ones
        // follow 62 apart.
        const float rowWidth = static_cast<float>(stars) * StarSize + static_cast<float>(stars - 1) * 6.0f;
        for (int i = 0; i < stars; ++i) {
            auto& star = display.Add<Image>("UnitDetailsSingle.rarityStar");
            const float x = (PortraitSize - rowWidth) / 2.0f + static_cast<float>(i) * (StarSize + 6.0f);
            star.Place({0.0f, 0.5f}, {x, 0.0f}, {StarSize, StarSize}, {0.0f, 0.5f});
            star.SetImage("ui/rarity_star.png");
            star.preserveAspect = true;
        }
        // Index 0 holds the one-star row, which is why the display compares Potential with the
        // index plus one.
        rarity[static_cast<std::size_t>(stars - 1)] = &display;
    }

    AddSectionHeading(panel, "UnitDetailsSingle.affinityHeading", "Affinities", AffinityTop - 70.0f, 400.0f,
                      SectionRule);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string number = std::to_string(i + 1);
        // The two columns start at 60 and 480. The first label begins at 156 and ends at 456,
        // which leaves 24 before the second icon.
        const float x = Left + static_cast<float>(i) * 420.0f;
        auto& icon = panel.Add<Image>("UnitDetailsSingle.affinity" + number);
        icon.Place({0.0f, 0.0f}, {x, AffinityTop + 10.0f}, {80.0f, 80.0f}, {0.0f, 0.0f});
        icon.preserveAspect = true;
        auto& text = AddLabel(panel, "UnitDetailsSingle.affinity" + number + "Text", "", Style::FontBody, Style::Ink);
        text.Place({0.0f, 0.0f}, {x + 96.0f, AffinityTop + 10.0f}, {300.0f, 80.0f}, {0.0f, 0.0f});
        text.hAlign = HAlign::Left;
        text.bold = true;
        StyleElementLabel(text);
        affinityIcons[i] = &icon;
        affinityTexts[i] = &text;
    }

    AddSectionHeading(panel, "UnitDetailsSingle.traitsHeading", "Traits", TraitsTop - 70.0f, 400.0f,
                      SectionRule);
    // Carry the slots and their labels from the first loop to the second, where each pair is
    // joined with its hint.
    std::array<Button*, 3> buttons{};
    std::array<Label*, 3> labels{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        auto& slot = panel.Add<Button>("UnitDetailsSingle.trait" + number);
        slot.Place({0.5f, 0.0f}, {0.0f, TraitsTop + static_cast<float>(i) * TraitSpacing}, TraitSlotSize, {0.5f, 0.0f});
        slot.SetFill(Style::ParchmentLight, TraitSlotSize.y / 2.0f);
        slot.outlineWidth = 2.0f;
        slot.outlineColor = Style::ParchmentEdge;
        auto& label = AddLabel(slot, "UnitDetailsSingle.trait" + number + "Text", "", Style::FontBody, Style::Ink);
        label.Stretch(Style::SpaceM, 0.0f, Style::SpaceM, 0.0f);
        buttons[i] = &slot;
        labels[i] = &label;
    }
    // A second loop, so that every hint is added after all the slots and lies over them. A hint
    // covers the slot above its own: the second one spans 768 to 892, while the first slot spans
    // 800 to 884.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        auto& hint = AddHintPanel(panel, "UnitDetailsSingle.trait" + number + "Hint");
        const float slotTop = TraitsTop + static_cast<float>(i) * TraitSpacing;
        // The hint is 124 high and starts 132 above its slot, so it ends 8 above it and leaves the
        // held slot in view.
        hint.Place({0.5f, 0.0f}, {0.0f, slotTop - 132.0f}, {TraitSlotSize.x, 124.0f}, {0.5f, 0.0f});
        auto& hintText = AddLabel(hint, "UnitDetailsSingle.trait" + number + "HintText", "", Style::FontSmall, Style::Ink);
        hintText.Stretch(Style::SpaceM, Style::SpaceXS, Style::SpaceM, Style::SpaceXS);
        hintText.wrap = true;
        traitSlots[i] = std::make_unique<TraitHintText>(*buttons[i], *labels[i], hint, hintText);
    }
    noTraitsText.Place({0.5f, 0.0f}, {0.0f, TraitsTop}, TraitSlotSize, {0.5f, 0.0f});

    // Holding the motivation face says what it does to a quest, as on a request card.
    motivationHint = &AddMotivationHint(panel, "UnitDetailsSingle", motivationHintText, motivationHintCaption);
    // Starts at 262, just below the icon's lower edge at 252, and so lies over the level text
    // while it is shown.
    motivationHint->Place({0.0f, 0.0f}, {Column + 40.0f, 262.0f}, {360.0f, 140.0f}, {0.0f, 0.0f});
    motivationHold = std::make_unique<MotivationImageClickDetection>(motivationIcon, *motivationHint,
                                                                      *motivationHintText, motivationHintCaption);
    AddHoldMark(motivationIcon, "UnitDetailsSingle.motivationHoldMark");

    // The anchor and pivot are at the bottom, so this text ends 210 above the panel's lower edge.
    // The buttons reach up to 50 + 128 = 178, which leaves 32 between them.
    fireHintText.Place({0.0f, 1.0f}, {Left, -210.0f}, {PanelSize.x - 2.0f * Left, 110.0f}, {0.0f, 1.0f});
    fireHintText.wrap = true;
    // Half of what remains between the side margins once the gap of SpaceM is taken out, so the
    // two buttons and their gap fill the row exactly.
    const Vec2 half{(PanelSize.x - 2.0f * Left - Style::SpaceM) / 2.0f, 128.0f};
    fireButton.Place({0.0f, 1.0f}, {Left, -50.0f}, half, {0.0f, 1.0f});
    closeButton.Place({1.0f, 1.0f}, {-Left, -50.0f}, half, {1.0f, 1.0f});
    fireConfirmButton.Place({1.0f, 1.0f}, {-Left, -50.0f}, {340.0f, 120.0f}, {1.0f, 1.0f});
    fireWarningCloseButton.Place({0.0f, 1.0f}, {Left, -50.0f}, {340.0f, 120.0f}, {0.0f, 1.0f});

    // Wraps an action so that the button sound comes first. The action is captured by value,
    // because the returned handler outlives this constructor.
    const auto withClick = [](auto action) {
        return [action] {
            SoundEffect::PlaySound("button");
            action();
        };
    };
    fireButton.onClick = withClick([this] { OnClickFireButton(); });
    closeButton.onClick = withClick([this] { ToggleVisibility(false); });
    // Not wrapped, since FireRoutine plays a sound of its own.
    fireConfirmButton.onClick = [this] { FireUnit(); };
    fireWarningCloseButton.onClick = withClick([this] { CloseFireUnitWarning(); });
    fireDoNotRemindToggle.onValueChanged = [this](bool) { ToggleFireWarningDoNotRemind(); };
    auto& back = screen.Add<BackKey>("UnitDetailsSingle.back");
    // Closes one layer per press: the warning first if it is open, otherwise the panel.
    back.onBack = [this] {
        // Returning false leaves the key to the zoomed portrait, whose own handler closes it; the
        // panel underneath stays as it was.
        if (UnitImageZoom::IsShown()) return false;
        if (fireWarningDim.visible) {
            CloseFireUnitWarning();
        } else {
            ToggleVisibility(false);
        }
        return true;
    };
    // Everything is built up front and kept hidden until an adventurer is displayed.
    fireWarningDim.visible = false;
    screen.visible = false;
}

// A dismissal still waiting for its toast would resume on a destroyed panel, because the routine
// uses members after the wait.
UnitDetailsSingle::~UnitDetailsSingle() {
    firing_.Stop();
}

// Hangs the finished widget tree into the given parent; the constructor has already built all of
// it under root_.
void UnitDetailsSingle::Build(Node& parent) { root_.AttachTo(parent); }

// Refills the one shared panel, so each part must be set or hidden again whatever the previous
// adventurer left there. Raises a GameError when no panel exists.
void UnitDetailsSingle::DisplayUnitDetails(const UnitData& unit) {
    if (current == nullptr) throw GameError("There is no details panel");
    auto& self = *current;
    // A copy, so later changes to the adventurer do not reach an open panel until this is called
    // again. It has to be set before SetupFireButton, which reads it.
    self.unit_ = unit;
    self.portrait.SetImage(GameLook::GetUnitImageAsSprite(unit));
    self.nameText.SetText(unit.Name);
    self.classIcon.SetImage(GameLook::GetClassSprite(unit.Class));
    // A potential of 2 shows the row at index 1 and hides the others; a value outside 1 to 3 shows
    // no stars.
    for (std::size_t i = 0; i < self.rarity.size(); ++i) self.rarity[i]->visible = static_cast<int>(i) + 1 == unit.Potential;
    self.motivationIcon.SetImage(GameLook::GetMotivationSpriteForUnit(unit));
    self.motivationHold->SetupMotivationText(unit.Motivation);
    self.levelText.SetText("LEVEL " + std::to_string(unit.Level));

    const int maxExp = RosterQueries::GetMaxExp(unit);
    self.expText.SetText(std::to_string(unit.Experience) + "/" + std::to_string(maxExp));
    // The share of the level's experience, kept between empty and full: 30 of 120 gives 0.25, and
    // anything above the maximum gives 1. A maximum of zero or less gives an empty bar without
    // dividing.
    self.expBarFill.anchorMax.x =
        maxExp > 0 ? std::clamp(static_cast<float>(unit.Experience) / static_cast<float>(maxExp), 0.0f, 1.0f) : 0.0f;

    // Handles lists of any length: a missing affinity hides its icon and text, and entries past
    // the second are not shown.
    for (std::size_t i = 0; i < 2; ++i) {
        const bool has = i < unit.Affinities.size();
        self.affinityIcons[i]->visible = has;
        self.affinityTexts[i]->visible = has;
        if (!has) continue;
        const Affinity& affinity = unit.Affinities[i];
        // The element's name in a readable shade of its colour; the icon keeps the colour itself.
        const Color colour = ReadableInk(GameLook::GetAffinityColor(affinity.Type));
        self.affinityIcons[i]->SetImage(GameLook::GetAffinitySprite(affinity.Type));
        self.affinityTexts[i]->SetText("x" + std::to_string(affinity.Value) + " " + GetAffinityTypeName(affinity.Type));
        self.affinityTexts[i]->color = colour;
    }

    // All slots are reset and hidden first. Otherwise, after an adventurer with three traits, one
    // with a single trait would still show the other two.
    for (auto& slot : self.traitSlots) {
        slot->ClearTraitInfo();
        slot->button.visible = false;
    }
    // Stops at the shorter of the two lists, so traits beyond the available slots are left out.
    for (std::size_t i = 0; i < unit.Traits.size() && i < self.traitSlots.size(); ++i) {
        self.traitSlots[i]->button.visible = true;
        self.traitSlots[i]->SetupTraitInfo(TraitInfoSystem::GetTraitInfo(unit.Traits[i]), false);
    }
    self.noTraitsText.visible = unit.Traits.empty();

    self.SetupFireButton();
    self.fireWarningDim.visible = false;
    // Comes last, so an error raised while filling, such as an unknown trait number, does not open
    // a half-filled panel.
    self.screen.visible = true;
}

// Decides whether the adventurer may be dismissed and shows the reason if not. Needs unit_ to hold
// a value: DisplayUnitDetails sets it just before, and FireUnit checks it. A running quest is
// tested first, so its message wins when both reasons apply.
void UnitDetailsSingle::SetupFireButton() {
    std::string hint;
    if (RosterQueries::IsUnitInQuest(*unit_)) {
        hint = "Unable to fire.\nQuesting.";
    } else if (IsFrontRequester(*unit_)) {
        hint = "Unable to fire.\nRequest in progress";
    }
    // The hint doubles as the verdict: an empty text means that nothing stands in the way.
    const bool canFire = hint.empty();
    fireHintText.SetText(hint);
    fireHintText.visible = !canFire;
    // FireUnit reads this flag back as the result of the check.
    fireButton.interactable = canFire;
    fireButton.GetChild<Label>("UnitDetailsSingle.fireButtonText").color = canFire ? Style::ButtonText : Disabled;
}

// Asks first when the stored preference is exactly 1; with any other value the dismissal starts at
// once.
void UnitDetailsSingle::OnClickFireButton() {
    if (Prefs().GetInt(SettingsPopup::PREF_WarningFire) == 1) {
        OpenFireUnitWarning();
    } else {
        FireUnit();
    }
}

void UnitDetailsSingle::OpenFireUnitWarning() {
    // The toggle means the opposite of the preference. Coming from OnClickFireButton the
    // preference is 1, so the toggle starts off.
    fireDoNotRemindToggle.SetOn(Prefs().GetInt(SettingsPopup::PREF_WarningFire) != 1);
    fireWarningDim.visible = true;
}

void UnitDetailsSingle::CloseFireUnitWarning() { fireWarningDim.visible = false; }

// Stores 0 when the toggle is on and 1 when it is off. This happens as soon as it is flipped, so
// the choice stays even if the player then keeps the adventurer.
void UnitDetailsSingle::ToggleFireWarningDoNotRemind() {
    Prefs().SetInt(SettingsPopup::PREF_WarningFire, fireDoNotRemindToggle.IsOn() ? 0 : 1);
}

// Does nothing once the panel has been closed and unit_ emptied.
void UnitDetailsSingle::OnClickUnitImage() {
    if (!unit_) return;
    SoundEffect::PlaySound("button");
    UnitImageZoom::DisplayUnitImage(*unit_);
}

// Hiding also closes the warning and forgets the adventurer, so the next opening starts clean.
// Showing only sets the flag; filling the widgets is left to DisplayUnitDetails.
void UnitDetailsSingle::ToggleVisibility(bool shown) {
    screen.visible = shown;
    if (!shown) {
        fireWarningDim.visible = false;
        unit_.reset();
    }
}

// Starts the dismissal and returns its handle, or an empty handle when the adventurer may not
// leave now. Calling it without an adventurer raises a GameError.
RoutineHandle UnitDetailsSingle::FireUnit() {
    if (!unit_) throw GameError("Cannot delete null unit");
    // A second press while the farewell is pending gets the running routine back, so nobody is
    // removed or counted twice.
    if (firing_.IsRunning()) return firing_;
    // Tested again at the moment of dismissal: the deck may have moved on since the panel opened.
    SetupFireButton();
    if (!fireButton.interactable) {
        // Closing the warning uncovers the panel, where SetupFireButton has just written the
        // reason.
        CloseFireUnitWarning();
        return {};
    }
    firing_ = Routines::Start(FireRoutine(*unit_));
    return firing_;
}

// Takes the adventurer by value, so the coroutine keeps its own copy across the wait. A reference
// into unit_ would not survive the player closing the panel in the meantime, nor the closing at
// the end.
Routine UnitDetailsSingle::FireRoutine(UnitData unit) {
    SoundEffect::PlaySound("negative");
    const auto line = static_cast<std::size_t>(Random::Range(0, static_cast<int>(FAREWELL_LINES.size())));
    RequestReplyToast::ShowToast(FAREWELL_LINES[line], unit, RequestRewardType::None, AffinityType::Water);
    // The single suspension point: nothing is removed until the farewell is on screen, and from
    // here on the routine runs to its end without a pause.
    co_await Until([] { return RequestReplyToast::IsToastShowing(); });
    // Everything in one frame, so the save file never holds half a dismissal.
    UnitsListPopup::RemoveUnitFromScrollview(unit.Id);
    // An optional listener, called only if set. It hears of the departure before the deck and the
    // save are changed.
    if (unitLeft) unitLeft(unit.Id);
    PaperDecisionManager::ChangeUnitFromPaperDecision(unit.Id);
    SaveUtility::RemoveUnitFromSave(unit);
    SaveUtility::AddValueToAchievementData(Achievement::UnitsFiredTotal, 1);
    ToggleVisibility(false);
}

// A dimmed layer with one large picture, separate from the details panel. Because the click
// handler sits on the whole screen node, a tap on the dim closes it.
UnitImageZoom::UnitImageZoom() : root_("UnitImageZoom.screen"), screen(*root_), image(screen.Add<Image>("UnitImageZoom.image")) {
    screen.Stretch();
    // The dim reaches the window's edges; the picture keeps the middle of the frame.
    screen.coversWindow = true;
    screen.SetFill(Color{0, 0, 0, 210});
    screen.onClick = [this] { ToggleVisibility(false); };
    image.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 900.0f});
    image.preserveAspect = true;
    auto& back = screen.Add<BackKey>("UnitImageZoom.back");
    back.onBack = [this] {
        ToggleVisibility(false);
        // Reports the key as used. The details panel declines it while the zoom is shown, so one
        // press closes the picture and nothing else.
        return true;
    };
    screen.visible = false;
}

void UnitImageZoom::Build(Node& parent) { root_.AttachTo(parent); }

// Without a zoom layer the request is ignored rather than raised as an error, unlike
// DisplayUnitDetails. The picture is set before the layer becomes visible, so the previous
// portrait does not show.
void UnitImageZoom::DisplayUnitImage(const UnitData& unit) {
    if (current == nullptr) return;
    current->image.SetImage(GameLook::GetUnitImageAsSprite(unit));
    current->screen.visible = true;
}
