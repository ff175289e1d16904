/*
 * Draws a quest as a paper card and keeps its figures in step with the party sent on it. Build
 * makes the parts once; SetQuestData then loads a record with an empty party and lays out what
 * depends on the record alone. Later party changes go through SetUnits, which stores the units,
 * mirrors their ids into questData and calls UpdateUI. The party's effects are worked out by
 * QuestRules; the card keeps the resulting chance in questData and the time modifier in a field
 * that the duration text reads. The gold figure stands apart from UpdateUI and is redrawn by
 * UpdateGoldText.
 */
#include "quests/Quest.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "cards/PaperCardParts.h"
#include "platform/GameError.h"
#include "quests/QuestRules.h"
#include "quests/QuestSwipeManager.h"
#include "quests/QuestUnitList.h"
#include "ui/GameLook.h"
#include "ui/HoldMark.h"
#include "ui/ReadableInk.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"

namespace {

using namespace PaperCardParts;

// The card is laid out on the deck's 900 x 1280 sheet, top-left origin. The foot of the sheet
// stays clear for the deck's remaining-cards badge.
constexpr float ContentWidth = Style::CardSize.x - 2.0f * Margin; // 760

// Each band must end before the next begins: the seal ends at 30 + 136 = 166, where the title
// starts, and the title ends at 302, ahead of the info row at 330.
constexpr float SealTop = 30.0f;
constexpr float SealSize = 136.0f;
constexpr float TitleTop = 166.0f;
constexpr float TitleHeight = 136.0f;

constexpr float InfoTop = 330.0f;
constexpr float InfoGap = 16.0f;
constexpr Vec2 InfoPlate{(ContentWidth - 3.0f * InfoGap) / 4.0f, 150.0f}; // 178 x 150

constexpr float RequirementsTop = 504.0f;
// The class chips end at 576 + 112 = 688 and the element boxes run from 704 to 804, which leaves
// 22 before the party heading at 826. A taller chip or box eats into that.
constexpr float RequirementsAreaTop = RequirementsTop + 72.0f; // 576
constexpr Vec2 ClassChip{160.0f, 112.0f};
constexpr float ClassGap = 18.0f;
constexpr float RequirementsRowGap = 16.0f;
constexpr Vec2 ElementBox{370.0f, 100.0f};
constexpr float ElementGap = 20.0f;
// Inside an element box the lacking amount takes 100 to 196 and the name 196 to 306. A met element
// has its name at 100 to 210 instead, clear of the tick at 302 to 356.
constexpr float ElementValueX = 100.0f;
constexpr float ElementNameX = 196.0f;
constexpr float ElementNameWidth = 110.0f;

constexpr float PartyTop = 826.0f;
constexpr float SlotsTop = PartyTop + 70.0f; // 896
constexpr float SlotSize = 140.0f;
constexpr float SlotGap = 24.0f;
// 896 + 140 + 10 = 1046; the hint line is 40 high, so it ends at 1086, just above the success
// plate at 1090.
constexpr float PartyHintTop = SlotsTop + SlotSize + 10.0f;

constexpr float SuccessTop = 1090.0f;
constexpr Vec2 SuccessPlate{ContentWidth, 112.0f};

constexpr float SectionHeadingWidth = 300.0f;

// A hint panel's rows, for sizing it to its lines.
constexpr float HintFont = Style::FontSmall;
// HintHeight sizes a panel by this line height and AddHintText derives the label's spacing from
// it, so a change here reaches both.
constexpr float HintLine = HintFont * 1.3f;
constexpr float HintPadding = 22.0f;

// The caption is centred 30 below the plate's top and 38 high, so it covers 11 to 49 and leaves
// the space below for the value.
Label& AddPlateCaption(Node& plate, const std::string& name, const std::string& text) {
    auto& caption = AddLabel(plate, name, text, Style::FontCaption, Caption);
    caption.StretchHorizontally(0.0f, 30.0f, 38.0f, 10.0f, 10.0f);
    caption.bold = true;
    caption.minFontSize = 22.0f;
    return caption;
}

// The panel a held plate opens, above the card's other parts; hidden until held.
Image& AddClosedHintPanel(Node& card, const std::string& name) {
    auto& panel = AddHintPanel(card, name);
    panel.visible = false;
    return panel;
}

Label& AddHintText(Node& panel, const std::string& name) {
    auto& text = AddLabel(panel, name, "", HintFont, Style::Ink);
    // The top and bottom insets are the HintPadding that HintHeight counts twice; change them
    // together or the text no longer fits its panel.
    text.Stretch(Style::SpaceM, HintPadding, Style::SpaceM, HintPadding);
    text.vAlign = VAlign::Top;
    text.bold = true;
    // The spacing comes to 1.3 / 1.25 = 1.04 whatever HintFont is.
    text.lineSpacing = HintLine / (HintFont * 1.25f);
    return text;
}

// Counts newlines, plus one for a last line that has none: "a\nb" and "a\nb\n" both give 2, and
// empty text gives 0. Lines that the label wraps by itself are not counted.
int LineCount(const std::string& lines) {
    if (lines.empty()) return 0;
    auto count = std::count(lines.begin(), lines.end(), '\n');
    if (lines.back() != '\n') ++count;
    return static_cast<int>(count);
}

// Top and bottom padding, the lines, and 6 to spare: three lines give 44 + 3 x HintLine + 6. Empty
// text still gives 50, so callers hide the panel rather than rely on its height.
float HintHeight(const std::string& lines) {
    return 2.0f * HintPadding + static_cast<float>(LineCount(lines)) * HintLine + 6.0f;
}

// x of the first of `count` boxes of `width` spaced by `gap`, centred on the sheet.
float CentredRowStart(std::size_t count, float width, float gap) {
    // The count is unsigned, so 0 must not reach count - 1, which would wrap round to a huge gap.
    // Four slots of 140 with gaps of 24 make 4 x 140 + 3 x 24 = 632, and the row starts at (900 -
    // 632) / 2 = 134.
    const float row = static_cast<float>(count) * width + static_cast<float>(count > 0 ? count - 1 : 0) * gap;
    return (Style::CardSize.x - row) / 2.0f;
}

// SetupClassImages fills the chips in this order and UpdateClassReqImages tints them in the same
// order. Neither stores which class a chip shows, so both must walk this one list with the same
// test.
constexpr std::array<UnitClass, 4> ClassOrder{UnitClass::Warrior, UnitClass::Archer, UnitClass::Mage, UnitClass::Rogue};
constexpr std::array<AffinityType, 3> ElementOrder{AffinityType::Earth, AffinityType::Fire, AffinityType::Water};

} // namespace

Quest& Quest::Create(Node& parent, const QuestData& data) {
    return CreateCard(parent, "Quest", data, &Quest::SetQuestData);
}

SwipeManager& Quest::GetSwipeManager() const {
    return LiveHandler<QuestSwipeManager>("The quest cards are not set up");
}

// ---- Building

void Quest::Build() {
    AddSheet("Quest", SheetFit::NineSliced);

    // The guild's seal at the head of the notice, pressed on a little askew.
    auto& seal = Add<Image>("Quest.seal");
    // The seal is placed by its centre, 30 + 136 / 2 = 98 down the sheet, so the tilt turns it
    // about its middle.
    seal.Place({0.5f, 0.0f}, {0.0f, SealTop + SealSize / 2.0f}, {SealSize, SealSize});
    seal.SetImage("ui/quest_seal.png");
    seal.preserveAspect = true;
    seal.rotation = -8.0f;

    titleText = &AddLabel(*this, "Quest.titleText", "", Style::FontHeading, Style::Ink);
    titleText->Place({0.0f, 0.0f}, {Margin, TitleTop}, {ContentWidth, TitleHeight}, {0.0f, 0.0f});
    titleText->face = FontFace::Display;
    titleText->bold = true;
    titleText->wrap = true;
    titleText->minFontSize = Style::FontBody;
    titleText->lineSpacing = 0.9f;

    // These calls set the pointers that the rest of Build and every later update use without a
    // null check, so none can be left out.
    BuildInfoRow();
    BuildRequirements();
    BuildParty();
    BuildSuccess();

    // The hint panels open over everything else on the sheet.
    durationHint = &AddClosedHintPanel(*this, "Quest.durationHint");
    durationHintText = &AddHintText(*durationHint, "Quest.durationHintText");
    explanation = &AddClosedHintPanel(*this, "Quest.explanation");
    explanationText = &AddHintText(*explanation, "Quest.explanationText");
    // The hold hints take references to the plates and panels, so they can only be made after
    // BuildInfoRow has set durationPlate, BuildSuccess has set successPlate, and both panels
    // exist.
    durationHoldHint_ = std::make_unique<GenericHintText>(*durationPlate, *durationHint, *durationHintText);
    successHoldHint_ = std::make_unique<GenericHintText>(*successPlate, *explanation, *explanationText);

    // The darkening layer lies over everything on the card.
    AddTint("Quest");
}

void Quest::BuildInfoRow() {
    auto plateAt = [this](const std::string& name, int column) -> Image& {
        auto& plate = AddPlate(*this, name);
        // Columns 0 to 3 start at 70, 264, 458 and 652; the last plate ends at 652 + 178 = 830,
        // the right margin.
        const float x = Margin + static_cast<float>(column) * (InfoPlate.x + InfoGap);
        plate.Place({0.0f, 0.0f}, {x, InfoTop}, InfoPlate, {0.0f, 0.0f});
        return plate;
    };
    constexpr float ValueCentre = 96.0f; // the value's row, below the caption
    // A figure across the plate's value row.
    auto valueText = [](Node& plate, const std::string& name) -> Label& {
        auto& value = AddLabel(plate, name, "", Style::FontBody + 4.0f, Style::Ink);
        value.StretchHorizontally(0.0f, ValueCentre, 70.0f, 8.0f, 8.0f);
        value.face = FontFace::Display;
        value.bold = true;
        value.minFontSize = Style::FontSmall;
        return value;
    };

    auto& difficulty = plateAt("Quest.difficulty", 0);
    AddPlateCaption(difficulty, "Quest.difficultyCaption", "Difficulty");
    difficultyIcon = &difficulty.Add<Image>("Quest.difficultyIcon");
    difficultyIcon->Place({0.5f, 0.0f}, {0.0f, ValueCentre}, {84.0f, 84.0f});
    difficultyIcon->preserveAspect = true;

    auto& duration = plateAt("Quest.duration", 1);
    AddPlateCaption(duration, "Quest.durationCaption", "Duration");
    durationText = &valueText(duration, "Quest.durationText");
    // Kept because holding this plate opens the duration hint, and UpdateSuccessChance reads its
    // offsets to place that panel.
    durationPlate = &duration;
    durationMark_ = &AddHoldMark(duration, "Quest.durationHoldMark");

    auto& gold = plateAt("Quest.gold", 2);
    AddPlateCaption(gold, "Quest.goldCaption", "Reward");
    auto& coin = gold.Add<Image>("Quest.goldIcon");
    coin.Place({0.0f, 0.0f}, {14.0f, ValueCentre}, {54.0f, 54.0f}, {0.0f, 0.5f});
    coin.SetImage(GameLook::GetGoldCurrencySprite());
    coin.preserveAspect = true;
    goldText = &AddLabel(gold, "Quest.goldText", "0", Style::FontBody + 4.0f, Style::Ink);
    // The coin covers 14 to 68, so the figure starts at 74. Its width of 178 - 82 = 96 ends it at
    // 170, the same 8 from the plate's edge as the other values.
    goldText->Place({0.0f, 0.0f}, {74.0f, ValueCentre}, {InfoPlate.x - 82.0f, 70.0f}, {0.0f, 0.5f});
    goldText->hAlign = HAlign::Left;
    goldText->face = FontFace::Display;
    goldText->bold = true;
    goldText->minFontSize = Style::FontCaption;

    auto& exp = plateAt("Quest.exp", 3);
    AddPlateCaption(exp, "Quest.expCaption", "Experience");
    expText = &valueText(exp, "Quest.expText");
}

void Quest::BuildRequirements() {
    AddSectionHeading(*this, "Quest.requirementsHeading", "Requirements", RequirementsTop, SectionHeadingWidth);
    partyLimitText = &AddLabel(*this, "Quest.partyLimitText", "", Style::FontSmall, Style::InkSoft);
    partyLimitText->Place({0.0f, 0.0f}, {Margin + SectionHeadingWidth, RequirementsTop},
                          {ContentWidth - SectionHeadingWidth, 48.0f}, {0.0f, 0.0f});
    partyLimitText->hAlign = HAlign::Right;
    partyLimitText->bold = true;

    // The classes asked for: chips of an icon over the class's name.
    classRow = &Add<Node>("Quest.classRow");
    // The row spans the whole sheet from x 0, so the sheet positions that CentredRowStart returns
    // can be used unchanged for the chips inside it.
    classRow->Place({0.0f, 0.0f}, {0.0f, RequirementsAreaTop}, {Style::CardSize.x, ClassChip.y}, {0.0f, 0.0f});
    for (std::size_t i = 0; i < classImages.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        auto& chip = AddPlate(*classRow, "Quest.classReq" + number);
        // The x of 0 is only a placeholder: SetupClassImages moves the chips it shows, and they
        // stay hidden until then.
        chip.Place({0.0f, 0.0f}, {0.0f, 0.0f}, ClassChip, {0.0f, 0.0f});
        auto& icon = chip.Add<Image>("Quest.classReq" + number + "Icon");
        icon.Place({0.5f, 0.0f}, {0.0f, 44.0f}, {68.0f, 68.0f});
        icon.preserveAspect = true;
        auto& name = AddLabel(chip, "Quest.classReq" + number + "Text", "", Style::FontCaption, Style::InkSoft);
        name.StretchHorizontally(0.0f, 92.0f, 34.0f, 6.0f, 6.0f);
        name.bold = true;
        name.minFontSize = 22.0f;
        // Only the icon and the text are kept. The chip itself is reached as the icon's parent, so
        // the icon must stay a direct child of its chip.
        classImages[i] = &icon;
        classTexts[i] = &name;
        chip.visible = false;
    }
    anyClassText = &AddLabel(*classRow, "Quest.anyClassText", "Any class", Style::FontBody, Caption);
    anyClassText->Stretch();
    anyClassText->face = FontFace::Display;
    anyClassText->bold = true;

    // The elements asked for: icon, what is still lacking, the element's name, and a tick once met.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        ElementDisplay& display = elements[i];
        auto& box = AddPlate(*this, "Quest.element" + number);
        // Both boxes start at the sheet's corner; LayOutRequirements gives them their places once
        // the number of elements is known.
        box.Place({0.0f, 0.0f}, {0.0f, 0.0f}, ElementBox, {0.0f, 0.0f});
        display.box = &box;

        display.icon = &box.Add<Image>("Quest.element" + number + "Icon");
        display.icon->Place({0.0f, 0.5f}, {12.0f, 0.0f}, {78.0f, 78.0f}, {0.0f, 0.5f});
        display.icon->preserveAspect = true;

        display.value = &AddLabel(box, "Quest.element" + number + "Text", "", 54.0f, Style::Ink);
        display.value->Place({0.0f, 0.5f}, {ElementValueX, 0.0f}, {96.0f, 76.0f}, {0.0f, 0.5f});
        display.value->hAlign = HAlign::Left;
        display.value->face = FontFace::Display;
        display.value->bold = true;
        display.value->minFontSize = Style::FontSmall;

        display.name = &AddLabel(box, "Quest.element" + number + "Name", "", Style::FontBody, Style::Ink);
        display.name->Place({0.0f, 0.5f}, {ElementNameX, 0.0f}, {ElementNameWidth, 76.0f}, {0.0f, 0.5f});
        display.name->hAlign = HAlign::Left;
        display.name->bold = true;
        display.name->minFontSize = Style::FontCaption;
        // The name's text is set later from ReadableColourTags, so the label is styled here for
        // elements before it has any content.
        StyleElementLabel(*display.name);

        display.tick = &AddTick(box, "Quest.element" + number + "Tick", 54.0f);
        display.tick->Place({1.0f, 0.5f}, {-14.0f, 0.0f}, {54.0f, 54.0f}, {1.0f, 0.5f});
        display.tick->visible = false;
    }
}

void Quest::BuildParty() {
    AddSectionHeading(*this, "Quest.partyHeading", "Party", PartyTop, SectionHeadingWidth);

    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = PartySlot::Add(*this, "Quest.slot" + std::to_string(i + 1), SlotsTop, SlotSize);
        // The slot number counts from 1 and is copied into the tap handler, since the loop's own
        // variable is gone by the time of a tap.
        const int slotNum = static_cast<int>(i) + 1;
        slots[i].button->onClick = [this, slotNum] { OnClickButton(slotNum); };
    }

    partyHintText = &AddLabel(*this, "Quest.partyHintText", "Adventurers are assigned to these slots",
                              Style::FontCaption, Caption);
    partyHintText->Place({0.0f, 0.0f}, {Margin, PartyHintTop}, {ContentWidth, 40.0f}, {0.0f, 0.0f});
    partyHintText->bold = true;
}

void Quest::BuildSuccess() {
    auto& plate = AddPlate(*this, "Quest.success");
    plate.Place({0.0f, 0.0f}, {Margin, SuccessTop}, SuccessPlate, {0.0f, 0.0f});
    plate.outlineColor = Style::BrassDark.WithAlpha(0.8f);
    successPlate = &plate;

    // No position is given here: UpdateSuccessChance places the text each time, because its height
    // on the plate depends on whether there are hints.
    successChanceText = &AddLabel(plate, "Quest.successChanceText", "", Style::FontHeading - 4.0f, Style::Ink);
    successChanceText->face = FontFace::Display;
    successChanceText->bold = true;
    // The chance's colour runs from red to olive to green; a dark shadow keeps each legible.
    successChanceText->shadowColor = Color{43, 29, 18, 150};
    successChanceText->shadowOffset = {0.0f, 2.0f};

    traitCountText = &AddLabel(plate, "Quest.traitCountText", "", Style::FontCaption, Style::InkSoft);
    traitCountText->StretchHorizontally(0.0f, 90.0f, 34.0f, 16.0f, 16.0f);
    traitCountText->bold = true;
    traitCountText->minFontSize = 20.0f;

    successMark_ = &AddHoldMark(plate, "Quest.successHoldMark");
}

// ---- The record

void Quest::SetQuestData(const QuestData& data) {
    // The check comes before anything is changed, so a record with a bad difficulty throws and
    // leaves the card as it was.
    if (data.Difficulty < 1 || data.Difficulty > 3) {
        throw GameError("Unknown difficulty: " + std::to_string(data.Difficulty));
    }
    questData = data;
    // A card is dealt with nobody in it; names left in the record from an earlier card would
    // stand for a party the card does not show.
    units = {};
    questData.Unit1Id = questData.Unit2Id = questData.Unit3Id = questData.Unit4Id = std::nullopt;
    titleText->SetText(questData.JobName);
    // The plain reward is right here because the party has just been emptied. UpdateUI does not
    // touch this figure.
    goldText->SetText(std::to_string(questData.RewardGold));
    expText->SetText(std::to_string(questData.RewardExp) + " EXP");
    difficultyIcon->SetImage(GameLook::GetDifficultySprite(questData.Difficulty));
    partyLimitText->SetText(GetPartyLimitText(questData.PartyLimit));
    durationText->color = Style::Ink;
    // The slots come before UpdateUI, since UpdateUnits draws only the visible ones and a slot
    // hidden by the last record would be passed over. The class chips must also be filled before
    // UpdateUI tints them.
    ShowSlots();
    SetupClassImages();
    UpdateUI();
}

std::string Quest::GetPartyLimitText(int partyLimit) {
    // The limit is held to 1 to 4 for display only, and the record keeps its own value: 0 reads
    // "Up to 1 adventurer" and 7 reads "Up to 4 adventurers". ShowSlots and SetUnits clamp the
    // same way, so the text, the slots and the party agree.
    const int offered = std::clamp(partyLimit, 1, 4);
    return "Up to " + std::to_string(offered) + (offered == 1 ? " adventurer" : " adventurers");
}

void Quest::ShowSlots() {
    const std::size_t shown = static_cast<std::size_t>(std::clamp(questData.PartyLimit, 1, 4));
    // A limit of 3 makes a row of 3 x 140 + 2 x 24 = 468, which starts at 216, so the slots stand
    // at 216, 380 and 544.
    const float start = CentredRowStart(shown, SlotSize, SlotGap);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].button->visible = i < shown;
        slots[i].button->offsetMin.x = start + static_cast<float>(i) * (SlotSize + SlotGap);
        // Left and right edges are stored separately, so both must move; setting only offsetMin
        // would change the slot's width.
        slots[i].button->offsetMax.x = slots[i].button->offsetMin.x + SlotSize;
    }
}

void Quest::SetupClassImages() {
    std::size_t shown = 0;
    // Every chip is hidden first, so a record that asks for fewer classes leaves none of the last
    // record's chips on show.
    for (Image* image : classImages) image->Parent()->visible = false;
    for (UnitClass unitClass : ClassOrder) {
        if (!QuestRules::IsClassRequired(questData, unitClass)) continue;
        // Required classes are packed from the first chip with no gaps: Archer and Rogue take
        // chips 0 and 1. Two chips make a row of 338, so they start at 281 and 459.
        classImages[shown]->SetImage(GameLook::GetClassSprite(unitClass));
        classTexts[shown]->SetText(GetUnitClassName(unitClass));
        classImages[shown]->Parent()->visible = true;
        ++shown;
    }
    // With no class required the row holds no chips, and "Any class" fills it instead.
    anyClassText->visible = shown == 0;
    const float start = CentredRowStart(shown, ClassChip.x, ClassGap);
    for (std::size_t i = 0; i < shown; ++i) {
        Node& chip = *classImages[i]->Parent();
        chip.offsetMin.x = start + static_cast<float>(i) * (ClassChip.x + ClassGap);
        chip.offsetMax.x = chip.offsetMin.x + ClassChip.x;
    }
}

// ---- The party

void Quest::SetUnits(std::optional<UnitData> unit1, std::optional<UnitData> unit2, std::optional<UnitData> unit3,
                     std::optional<UnitData> unit4) {
    // The whole party is replaced, so an argument left empty clears its slot.
    units = {std::move(unit1), std::move(unit2), std::move(unit3), std::move(unit4)};
    // Only the slots the quest offers can hold anyone.
    const std::size_t offered = static_cast<std::size_t>(std::clamp(questData.PartyLimit, 1, 4));
    for (std::size_t i = offered; i < units.size(); ++i) units[i].reset();
    auto idOf = [](const std::optional<UnitData>& unit) {
        return unit ? std::optional<std::string>(unit->Id) : std::nullopt;
    };
    // The ids are read after the closed slots were emptied, so with a limit of 2 the third and
    // fourth ids are null whatever was passed in. They must match units, because
    // GetGoldWithUnitTraits is given only the record.
    questData.Unit1Id = idOf(units[0]);
    questData.Unit2Id = idOf(units[1]);
    questData.Unit3Id = idOf(units[2]);
    questData.Unit4Id = idOf(units[3]);
    UpdateUI();
}

void Quest::SetParty(const std::array<std::optional<UnitData>, 4>& party) {
    SetUnits(party[0], party[1], party[2], party[3]);
}

bool Quest::RemoveUnitFromParty(const std::string& unitId) {
    bool removed = false;
    // The change is made on a copy and goes back through SetParty, so the ids and every party
    // figure are worked out again. The others keep their slots: removing the second of three
    // leaves a gap.
    std::array<std::optional<UnitData>, 4> party = units;
    for (auto& slot : party) {
        if (!slot || slot->Id != unitId) continue;
        slot.reset();
        removed = true;
    }
    // A unit that is not in the party causes no redraw, and the caller learns so from the false.
    if (!removed) return false;
    SetParty(party);
    // This follows SetParty because the gold is worked out from the record, whose ids have only
    // now dropped the unit.
    UpdateGoldText();
    return true;
}

void Quest::UpdateUI() {
    UpdateUnits();
    UpdateClassReqImages();
    UpdateStatRequirement();
    // This must run before UpdateTimeText, which reads the timeModifier set here; the other way
    // round the duration would show the last party's days.
    UpdateSuccessChance();
    UpdateTimeText();
}

std::vector<UnitData> Quest::Party() const { return QuestRules::GetParty(units); }

std::vector<UnitData> Quest::GetAllUnits() const { return Party(); }

void Quest::UpdateUnits() {
    bool anyone = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Only a unit in a visible slot counts, so the hint line stays up whenever the row on show
        // is empty.
        anyone = anyone || (units[i].has_value() && slots[i].button->visible);
        if (slots[i].button->visible) slots[i].Draw(units[i]);
    }
    partyHintText->visible = !anyone;
}

void Quest::UpdateClassReqImages() {
    const std::vector<UnitData> party = Party();
    std::size_t shown = 0;
    for (UnitClass unitClass : ClassOrder) {
        if (!QuestRules::IsClassRequired(questData, unitClass)) continue;
        if (shown >= classImages.size()) break;
        const bool met = QuestRules::PartyHasClass(party, unitClass);
        classImages[shown]->color = met ? ClassMetTint : ClassMissingTint;
        // The chip is held as a plain Node by its icon, but AddPlate made it an Image, whose
        // outline is coloured here.
        auto& chip = Node::As<Image>(*classImages[shown]->Parent());
        chip.outlineColor = met ? GameLook::GetPositiveColor().WithAlpha(0.8f) : Style::ParchmentEdge.WithAlpha(0.8f);
        ++shown;
    }
}

void Quest::UpdateStatRequirement() {
    for (ElementDisplay& display : elements) {
        display.tick->visible = false;
        display.box->visible = true;
        // An empty icon is what marks a box as free for SetAffinityToNextEmpty, so all boxes are
        // cleared before the first element is placed. Without this, each update would find them
        // still taken.
        display.icon->SetImage("");
        display.value->SetText("");
        display.name->SetText("");
    }
    const std::vector<UnitData> party = Party();
    for (AffinityType type : ElementOrder) {
        // An element the quest does not ask for takes no box, so the ones it does ask for fill the
        // boxes from the first.
        if (QuestRules::GetRequiredStat(questData, type) <= 0) continue;
        SetAffinityToNextEmpty(type, QuestRules::GetStatRemainder(questData, party, type));
    }
    // The second box is hidden when no element reached it, while the first stays even when empty.
    // LayOutRequirements counts the boxes by this flag, so it has to be set first.
    elements[1].box->visible = !elements[1].icon->GetSprite().IsEmpty();
    LayOutRequirements();
}

void Quest::SetAffinityToNextEmpty(AffinityType type, int remainder) {
    for (ElementDisplay& display : elements) {
        // Takes the first box without an icon. When all are taken the loop ends and nothing is
        // drawn.
        if (!display.icon->GetSprite().IsEmpty()) continue;
        // The element's word in a shade of its colour that reads on the plate.
        display.name->SetText(ReadableColourTags(GameLook::GetAffinityText(type)));
        // Setting the icon also marks the box as taken for the next element.
        display.icon->SetImage(GameLook::GetAffinitySprite(type));
        // The remainder is what the party still lacks: 3 shows "x3" with the name at 196, while 0
        // or less shows the tick and moves the name to 100.
        if (remainder > 0) {
            display.value->SetText("x" + std::to_string(remainder));
        } else {
            display.value->SetText("");
            display.tick->visible = true;
        }
        // A met element's name moves up beside its icon, where the lacking amount stood.
        const float nameX = remainder > 0 ? ElementNameX : ElementValueX;
        display.name->offsetMin.x = nameX;
        display.name->offsetMax.x = nameX + ElementNameWidth;
        return;
    }
}

// The elements' row under the classes; a single element sits in its middle.
void Quest::LayOutRequirements() {
    // 576 + 112 + 16 = 704. Two boxes make a row of 760, starting at 70 and 460; a single one
    // starts at 265.
    constexpr float top = RequirementsAreaTop + ClassChip.y + RequirementsRowGap;
    const std::size_t shown = elements[1].box->visible ? 2 : 1;
    const float start = CentredRowStart(shown, ElementBox.x, ElementGap);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Node& box = *elements[i].box;
        box.offsetMin = {start + static_cast<float>(i) * (ElementBox.x + ElementGap), top};
        box.offsetMax = {box.offsetMin.x + ElementBox.x, top + ElementBox.y};
    }
}

void Quest::UpdateSuccessChance() {
    // One evaluation feeds the chance, the time modifier and both hints, so they all describe the
    // same party.
    const QuestPartyEvaluation evaluation = QuestRules::EvaluateParty(questData, Party());
    timeModifier = evaluation.TimeModifier;
    questData.SuccessChance = evaluation.SuccessChance;

    successChanceText->SetText(QuestRules::GetSuccessChanceText(evaluation.SuccessChance));
    // The scale's colour, in a shade dark enough to read on the plate.
    successColour_ = GameLook::GetTextColorFor100Scale(evaluation.SuccessChance);
    successChanceText->color = ReadableInk(successColour_);
    traitCountText->SetText(QuestRules::GetTraitCountText(evaluation.SuccessHint));
    // Alone on the plate the chance sits in its middle; with traits active it makes room.
    const float chanceCentre = evaluation.SuccessHint.empty() ? SuccessPlate.y / 2.0f : 42.0f;
    successChanceText->StretchHorizontally(0.0f, chanceCentre, 72.0f, 16.0f, 16.0f);

    explanationText->SetText(evaluation.SuccessHint);
    // The marks show where holding explains something.
    successMark_->visible = !evaluation.SuccessHint.empty();
    const float explanationHeight = HintHeight(evaluation.SuccessHint);
    // The pivot pins the panel's bottom edge at 1090 - 12 = 1078, so more lines make it grow
    // upwards and it never covers the plate being held.
    explanation->Place({0.0f, 0.0f}, {Margin, SuccessTop - 12.0f}, {ContentWidth, explanationHeight}, {0.0f, 1.0f});
    // A panel still open when the last hint goes is closed here, as it would otherwise stand
    // empty. Opening is left to the hold.
    if (evaluation.SuccessHint.empty()) explanation->visible = false;

    durationHintText->SetText(evaluation.DurationHint);
    durationMark_->visible = !evaluation.DurationHint.empty();
    const Rect plate{durationPlate->offsetMin.x, durationPlate->offsetMin.y, InfoPlate.x, InfoPlate.y};
    constexpr float HintWidth = 480.0f;
    // The panel is centred under its plate but kept inside the margins, from 70 to 350. The
    // duration plate's middle is 264 + 89 = 353, so x is 353 - 240 = 113; its top is 330 + 150 +
    // 12 = 492.
    const float x = std::clamp(plate.x + plate.w / 2.0f - HintWidth / 2.0f, Margin, Margin + ContentWidth - HintWidth);
    durationHint->Place({0.0f, 0.0f}, {x, plate.y + plate.h + 12.0f}, {HintWidth, HintHeight(evaluation.DurationHint)},
                        {0.0f, 0.0f});
    if (evaluation.DurationHint.empty()) durationHint->visible = false;
}

void Quest::UpdateTimeText() {
    durationText->SetText(QuestRules::GetDurationText(QuestRules::GetAdjustedTime(questData.Time, timeModifier)));
    // Longer reads in the positive colour, shorter in the negative one; back to ink when the
    // party no longer changes the days.
    durationText->color =
        timeModifier != 0 ? GameLook::GetTextColorForPositiveOrNegative(timeModifier) : Style::Ink;
}

QuestData Quest::GetQuestData(bool withTimeModifier, bool withGoldModifier) {
    if (withTimeModifier) questData.Time = QuestRules::GetAdjustedTime(questData.Time, timeModifier);
    if (withGoldModifier) questData.RewardGold = GetGoldWithUnitTraits();
    return questData;
}

int Quest::GetGoldWithUnitTraits() const { return QuestRules::GetGoldWithUnitTraits(questData); }

void Quest::UpdateGoldText() { goldText->SetText(std::to_string(GetGoldWithUnitTraits())); }

void Quest::OnClickButton(int /*slotNum*/) {
    SoundEffect::PlaySound("button");
    // Every slot opens the same screen.
    QuestUnitList::OpenUnitList();
}

// ---- Read back

std::vector<const Image*> Quest::GetAllClassImages() const {
    std::vector<const Image*> shown;
    for (const Image* image : classImages) {
        // A chip's visible flag tells whether its class is required; the hidden ones may still
        // hold an icon from an earlier record.
        if (image->Parent()->visible) shown.push_back(image);
    }
    return shown;
}

std::array<std::string, 2> Quest::GetAffinitySprites() const {
    // An unused box gives an empty string, so the results line up with the boxes from first to
    // second.
    return {elements[0].icon->GetSprite().IsEmpty() ? "" : elements[0].icon->GetSprite().Key(),
            elements[1].icon->GetSprite().IsEmpty() ? "" : elements[1].icon->GetSprite().Key()};
}

std::array<std::string, 2> Quest::GetAffinityValueText() const {
    // The text is empty both for a met element and for an unused box; GetAffinitySprites tells the
    // two apart.
    return {elements[0].value->Text(), elements[1].value->Text()};
}

// This is the label's text as ReadableColourTags returned it, not the bare result of
// GetAffinityText.
std::string Quest::GetAffinity1Text() const { return elements[0].name->Text(); }

std::string Quest::GetAffinity2Text() const { return elements[1].name->Text(); }

std::string Quest::GetSuccessText() const { return successChanceText->Text(); }

Color Quest::GetSuccessColor() const { return successColour_; }
