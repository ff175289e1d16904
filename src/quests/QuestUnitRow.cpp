/*
 * Builds and drives one adventurer's row in the party screen's list. Construction lays out the
 * child parts once, and SetUnitData then fills them from a copy of the record, so a row can be
 * refreshed without being rebuilt. Three overlays drawn on top show the adventurer's state and are
 * switched from outside through the toggles. A tap goes out through onTap or, on the assigned
 * overlay, to QuestUnitList. The press handlers and Update share one hold timer, which decides
 * whether a touch is a tap or a long press.
 */
#include "quests/QuestUnitRow.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "cards/PaperCardParts.h"
#include "cards/PaperDecisionManager.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "quests/Quest.h"
#include "quests/QuestUnitList.h"
#include "records/RuleSettings.h"
#include "ui/ArrowBadge.h"
#include "ui/GameLook.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"
#include "units/TraitInfoSystem.h"

namespace {

using PaperCardParts::AddHintPanel;
using PaperCardParts::AddLabel;

constexpr float PortraitSize = 168.0f;
constexpr float MotivationSize = 64.0f;
// Left edge of the name, level and class column. The portrait ends at 16 + 168 = 184, which leaves
// a gap of 28.
constexpr float TextLeft = 212.0f;
// The first affinity's column begins this far left of the row's right edge.
constexpr float AffinityFromRight = 348.0f;
constexpr float AffinityWidth = 118.0f;
constexpr float SuccessWidth = 170.0f;

bool HasTrait(const UnitData& unit, Trait trait) { return std::ranges::find(unit.Traits, trait) != unit.Traits.end(); }

} // namespace

QuestUnitRow::QuestUnitRow(const UnitData& unit) : QuestUnitRow(unit, NameFor(unit.Id)) {}

// Build has to run before SetUnitData, which writes through the child pointers that Build sets.
// The name goes to the base class first because Build prefixes every child's name with it.
QuestUnitRow::QuestUnitRow(const UnitData& unit, std::string name) : Button(std::move(name)) {
    Build();
    SetUnitData(unit);
}

QuestUnitRow::~QuestUnitRow() = default;

void QuestUnitRow::Build() {
    const std::string& row = Name();
    offsetMin = {0.0f, 0.0f};
    offsetMax = {0.0f, HEIGHT};
    SetFill(Style::ParchmentLight, Style::RadiusSmall);
    gradientBottom = Style::Parchment;
    outlineWidth = 3.0f;
    outlineColor = Style::ParchmentEdge;
    pressedScale = 0.98f;
    onClick = [this] { OnClick(); };
    onPress = [this](const PointerEvent&) { hold.Press(); };
    onRelease = [this](const PointerEvent&) { hold.Release(); };
    // Leaving the row ends the hold just as lifting the finger does, so a finger that slides off
    // does not go on counting towards a long press.
    onLeave = [this](const PointerEvent&) { hold.Release(); };

    portrait = &Add<Image>(row + ".portrait");
    portrait->Place({0.0f, 0.5f}, {16.0f, 0.0f}, {PortraitSize, PortraitSize}, {0.0f, 0.5f});
    portrait->preserveAspect = true;
    motivationIcon = &Add<Image>(row + ".motivationIcon");
    // The x offset is 16 + 168 - 64 + 8 = 128, so the icon covers 128 to 192 and sticks out 8 past
    // the portrait's right edge.
    motivationIcon->Place({0.0f, 1.0f}, {16.0f + PortraitSize - MotivationSize + 8.0f, -8.0f},
                          {MotivationSize, MotivationSize}, {0.0f, 1.0f});
    motivationIcon->preserveAspect = true;

    nameText = &AddLabel(*this, row + ".nameText", "", Style::FontBody, Style::Ink);
    nameText->Place({0.0f, 0.0f}, {TextLeft, 18.0f}, {0.0f, 60.0f}, {0.0f, 0.0f});
    nameText->anchorMax.x = 1.0f;
    // The name stretches with the row and stops 12 short of the first affinity column, 360 from
    // the right edge. With wrapping off, a long name shrinks towards the caption size instead of
    // taking a second line.
    nameText->offsetMax.x = -AffinityFromRight - 12.0f;
    nameText->hAlign = HAlign::Left;
    nameText->bold = true;
    nameText->wrap = false;
    nameText->minFontSize = Style::FontCaption;

    levelText = &AddLabel(*this, row + ".levelText", "", Style::FontSmall, Style::InkSoft);
    levelText->Place({0.0f, 0.0f}, {TextLeft, 80.0f}, {200.0f, 44.0f}, {0.0f, 0.0f});
    levelText->hAlign = HAlign::Left;
    levelText->bold = true;

    classIcon = &Add<Image>(row + ".classIcon");
    classIcon->Place({0.0f, 0.0f}, {TextLeft, 128.0f}, {56.0f, 56.0f}, {0.0f, 0.0f});
    classIcon->preserveAspect = true;
    classText = &AddLabel(*this, row + ".classText", "", Style::FontCaption, Style::InkSoft);
    classText->Place({0.0f, 0.0f}, {TextLeft + 64.0f, 134.0f}, {200.0f, 44.0f}, {0.0f, 0.0f});
    classText->hAlign = HAlign::Left;
    classText->bold = true;

    for (std::size_t i = 0; i < affinityIcons.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // Columns are measured from the right edge: the first starts at -348, the second at -348 +
        // 126 = -222.
        const float x = -AffinityFromRight + static_cast<float>(i) * (AffinityWidth + 8.0f);
        affinityIcons[i] = &Add<Image>(row + ".affinity" + number + "Icon");
        affinityIcons[i]->Place({1.0f, 0.5f}, {x, -18.0f}, {72.0f, 72.0f}, {0.0f, 0.5f});
        affinityIcons[i]->preserveAspect = true;
        affinityTexts[i] = &AddLabel(*this, row + ".affinity" + number + "Text", "", Style::FontBody, Style::Ink);
        affinityTexts[i]->Place({1.0f, 0.5f}, {x, 50.0f}, {72.0f, 50.0f}, {0.0f, 0.5f});
        affinityTexts[i]->face = FontFace::Display;
        affinityTexts[i]->bold = true;
    }

    successText = &AddLabel(*this, row + ".successText", "", Style::FontSmall, Style::Ink);
    successText->Place({1.0f, 0.5f}, {-16.0f, 40.0f}, {SuccessWidth, 50.0f}, {1.0f, 0.5f});
    successText->bold = true;
    constexpr float ArrowSize = 74.0f;
    successUp = &AddArrowBadge(*this, row + ".successUp", GameLook::GetPositiveColor(), false, ArrowSize);
    successDown = &AddArrowBadge(*this, row + ".successDown", GameLook::GetNegativeColor(), true, ArrowSize);
    // Both arrows share one spot, centred under the success text: (170 - 74) / 2 = 48 further in
    // than the text's right edge. SetUnitData shows at most one of them.
    for (Image* arrow : {successUp, successDown}) {
        arrow->Place({1.0f, 0.5f}, {-16.0f - (SuccessWidth - ArrowSize) / 2.0f, -30.0f}, {ArrowSize, ArrowSize},
                     {1.0f, 0.5f});
    }

    // Holding the marker explains it: the traits behind it, in a panel over the rest of the
    // row (inside the row, which the list clips). A short touch on the marker is
    // a tap on the row like anywhere else.
    successHold = &Add<Node>(row + ".successHold");
    successHold->Place({1.0f, 0.5f}, {-8.0f, 0.0f}, {SuccessWidth + 16.0f, HEIGHT - 16.0f}, {1.0f, 0.5f});
    successHint = &AddHintPanel(*this, row + ".successHint");
    successHint->Place({0.0f, 0.5f}, {Style::SpaceS, 0.0f}, {0.0f, HEIGHT - 16.0f}, {0.0f, 0.5f});
    successHint->anchorMax.x = 1.0f;
    // The hold area reaches 8 + 186 = 194 in from the right edge and the panel stops at 198, so
    // the open hint does not cover the marker being held.
    successHint->offsetMax.x = -(SuccessWidth + 28.0f);
    successHintText = &AddLabel(*successHint, row + ".successHintText", "", Style::FontSmall, Style::Ink);
    successHintText->Stretch(Style::SpaceM, Style::SpaceS, Style::SpaceM, Style::SpaceS);
    successHintText->bold = true;
    // A trait's line is longer than a phone's panel is wide: it wraps, shrinking if need be.
    successHintText->wrap = true;
    successHintText->minFontSize = Style::FontCaption;
    successHoldHint_ = std::make_unique<GenericHintText>(*successHold, *successHint, *successHintText);
    // Copied once the hint object exists and before the handler is replaced, so that the new
    // handler can note the time of the press and still run the earlier one.
    const auto showHint = successHold->onPress;
    successHold->onPress = [this, showHint](const PointerEvent& event) {
        successPressedAt_ = Time::Now();
        showHint(event);
    };
    successHold->onClick = [this] {
        // A touch shorter than the hold time is passed on as a row tap; a longer one was for
        // reading the hint and must not also change the party.
        if (Time::Now() - successPressedAt_ < UnitHoldButton::DEFAULT_HOLD_TIME) OnClick();
    };

    // The overlays, over everything else of the row.
    assigned = &Add<Button>(row + ".assigned");
    assigned->Stretch();
    assigned->SetFill(Color{18, 52, 20, 200}, Style::RadiusSmall);
    assigned->pressedScale = 0.98f;
    assigned->onClick = [this] { RemoveUnitFromQuest(); };
    assignedText = &AddLabel(*assigned, row + ".assignedText", ASSIGNED_TEXT, Style::FontBody, Colors::White);
    assignedText->Stretch(Style::SpaceM, Style::SpaceS, Style::SpaceM, Style::SpaceS);
    assignedText->bold = true;
    assignedText->shadowColor = Color{0, 0, 0, 160};
    inQuest = &AddBlockingOverlay("inQuest", "ON A QUEST", Color{40, 30, 20, 205});
    fatigued = &AddBlockingOverlay("fatigued", "FATIGUED", Color{70, 12, 10, 190});
    // Has to come after all three overlays are made, since the toggles use their pointers without
    // a check.
    ToggleAll(false);
}

Image& QuestUnitRow::AddBlockingOverlay(const std::string& part, const std::string& caption, Color shade) {
    auto& overlay = Add<Image>(Name() + "." + part);
    overlay.Stretch();
    overlay.SetFill(shade, Style::RadiusSmall);
    // It takes the taps meant for the row beneath (a tap would bubble up to the row): such an
    // adventurer cannot be sent. A press still reaches the row, for its long press.
    overlay.blocksInput = true;
    overlay.onClick = [] {};
    auto& text = AddLabel(overlay, Name() + "." + part + "Text", caption, Style::FontHeading, Style::TextOnWood);
    text.Stretch();
    text.face = FontFace::Display;
    text.bold = true;
    text.shadowColor = Color{0, 0, 0, 160};
    return overlay;
}

// Refreshes everything drawn from the record but leaves the overlays alone. The fatigue warning is
// worked out from unitData in ToggleAssigned, so call that again after new data if the row is
// assigned.
void QuestUnitRow::SetUnitData(const UnitData& unit) {
    unitData = unit;
    portrait->SetImage(GameLook::GetUnitImageAsSprite(unit));
    motivationIcon->SetImage(GameLook::GetMotivationSpriteForUnit(unit));
    nameText->SetText(unit.Name);
    levelText->SetText("LVL " + std::to_string(unit.Level));
    classIcon->SetImage(GameLook::GetClassSprite(unit.Class));
    classText->SetText(GetUnitClassName(unit.Class));
    for (std::size_t i = 0; i < affinityIcons.size(); ++i) {
        // A missing affinity hides its icon and empties its text, which also clears what an
        // earlier record left there. Affinities beyond the available columns are not shown.
        const bool has = i < unit.Affinities.size();
        affinityIcons[i]->SetImage(has ? GameLook::GetAffinitySprite(unit.Affinities[i].Type) : "");
        affinityIcons[i]->visible = has;
        affinityTexts[i]->SetText(has ? std::to_string(unit.Affinities[i].Value) : "");
    }
    // The marker follows the sum, not the number of traits: +10 and -10 give 0, and then the text,
    // both arrows and the hold area are all off.
    const int success = SuccessTraitSum(unit);
    successText->SetText(success != 0 ? "Success" : "");
    successText->color = GameLook::GetTextColorForPositiveOrNegative(success);
    successUp->visible = success > 0;
    successDown->visible = success < 0;
    successHintText->SetText(SuccessHintText(unit));
    successHold->visible = success != 0;
    // Closes a hint that was open while the data changed.
    successHint->visible = false;
}

// Counts only traits that trigger on quests and change the success percentage. For example, +10
// and -5 give 5, and no such trait gives 0.
int QuestUnitRow::SuccessTraitSum(const UnitData& unit) {
    int sum = 0;
    for (Trait trait : unit.Traits) {
        const TraitInfo info = TraitInfoSystem::GetTraitInfo(trait);
        if (info.Trigger == TraitTrigger::Quest && info.ValueType == TraitValueType::SuccessPercentage) {
            sum += info.Value;
        }
    }
    return sum;
}

std::string QuestUnitRow::SuccessHintText(const UnitData& unit) {
    std::string lines;
    for (Trait trait : unit.Traits) {
        const TraitInfo info = TraitInfoSystem::GetTraitInfo(trait);
        // The same filter as in SuccessTraitSum, so the hint lists exactly the traits behind the
        // marker. Keep the two in step.
        if (info.Trigger != TraitTrigger::Quest || info.ValueType != TraitValueType::SuccessPercentage) continue;
        if (!lines.empty()) lines += "\n";
        // The colour comes from the trait's good or bad flag, not from the sign of its value.
        const std::string colour = info.IsGoodTrait ? GameLook::GetPositiveColorHex() : GameLook::GetNegativeColorHex();
        lines += GameLook::GetColoredText(colour, info.Name) + ": " + info.Description;
    }
    return lines;
}

void QuestUnitRow::ToggleAll(bool status) {
    ToggleAssigned(status);
    ToggleInQuest(status);
    ToggleIsFatigued(status);
}

// Resilient is tested first and rules out the warning whatever the cost. Strong replaces the
// quest's difficulty with a fixed cost from the rules. The warning appears when nothing would be
// left: motivation 3 against difficulty 3 leaves 0 and warns, while motivation 4 leaves 1 and does
// not.
std::string QuestUnitRow::AssignedText(const UnitData& unit, const QuestData& quest) {
    if (HasTrait(unit, Trait::Resilient)) return ASSIGNED_TEXT;
    const int cost = HasTrait(unit, Trait::Strong) ? Rules().TRAIT_STRONG_QUEST_COST : quest.Difficulty;
    if (unit.Motivation - cost > 0) return ASSIGNED_TEXT;
    // Written on the overlay's dark green, over the row it half hides: a light red reads there.
    static const std::string warning = GameLook::GetColorHex(ReadableLightInk(GameLook::GetNegativeColor(), Color{65, 88, 55}));
    return std::string(ASSIGNED_TEXT) + "\n<color=" + warning + ">Warning! Questing will cause fatigue!</color>";
}

// The text is worked out only when the overlay is switched on, against the card in front at that
// moment. If another quest comes to the front, it has to be switched on again to be correct.
void QuestUnitRow::ToggleAssigned(bool status) {
    assigned->visible = status;
    assigned->interactable = status;
    if (!status) return;
    // The cast gives null when the front paper is not a quest; the overlay then shows the plain
    // word without a warning.
    const auto* quest = dynamic_cast<const Quest*>(PaperDecisionManager::GetFrontPaper());
    assignedText->SetText(quest != nullptr ? AssignedText(unitData, quest->questData) : ASSIGNED_TEXT);
    // The warning's second line is smaller than the word above it.
    assignedText->fontSize = assignedText->Text() == ASSIGNED_TEXT ? Style::FontHeading : Style::FontSmall + 4.0f;
}

void QuestUnitRow::ToggleInQuest(bool status) {
    inQuest->visible = status;
    // Being away hides the fatigue overlay, but only at this moment: a later
    // ToggleIsFatigued(true) shows it again, so the order of the two calls matters.
    if (status) fatigued->visible = false;
}

void QuestUnitRow::ToggleIsFatigued(bool status) { fatigued->visible = status; }

// The row leaves its own overlay as it is; the slots belong to the list, which empties the one
// holding this adventurer.
void QuestUnitRow::RemoveUnitFromQuest() { QuestUnitList::RemoveUnitViaUnitData(unitData); }

void QuestUnitRow::OnClick() {
    if (hold.Reached()) {
        // The finger rested on the row: that was the long press, not a tap.
        hold.Forget();
        return;
    }
    if (onTap) onTap(unitData);
}

void QuestUnitRow::Update(float dt) {
    // The base button's update runs on every call, before the early returns below.
    Button::Update(dt);
    if (!hold.IsHolding()) return;
    // A finger that scrolls the list is not resting on the row; without the details to open,
    // a long press is an ordinary tap.
    if ((Input::current != nullptr && Input::current->IsDragging()) || !longPressOpensDetails || !onLongPress) {
        hold.Release();
        return;
    }
    // onLongPress is known to be set here, because the check above has already left when it is
    // empty.
    if (hold.Tick(dt)) onLongPress(unitData);
}
