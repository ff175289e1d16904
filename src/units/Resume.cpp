/*
 * Builds an applicant's card, fills it from a record and runs the paid investigation that replaces
 * the claimed traits with the real ones. Build makes the parts once; SetResumeData copies the
 * record and writes it into them, and may be called again for another applicant.
 * InvestigateButtonOnClick checks the saved deck, takes the gold, marks the record and starts
 * RevealRealTraits. That routine fades the old lines out and the new ones in through FadeButtons,
 * which runs one fade at a time. Both routines work on raw pointers to the card's parts, so they
 * are stopped before a refill and on destruction.
 */
#include "units/Resume.h"

#include <algorithm>
#include <string>

#include "cards/PaperCardParts.h"
#include "cards/PaperDecisionManager.h"
#include "core/GoldSum.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "progression/Objective.h"
#include "ui/GameLook.h"
#include "ui/Header.h"
#include "ui/Pace.h"
#include "ui/ReadableInk.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "units/HiringRules.h"
#include "units/ResumeSwipeManager.h"
#include "units/TraitInfoSystem.h"

namespace {

using namespace PaperCardParts;

// The card is laid out on the deck's 900 x 1280 sheet, top-left origin.
constexpr float StarSize = 66.0f;
constexpr float SectionTop = 512.0f;
// 512 + 72 = 584, so the affinity plates reach down to 584 + 112 = 696, above the traits heading
// at 796 - 72 = 724.
constexpr float AffinityTop = SectionTop + 72.0f;
constexpr Vec2 AffinityBox{370.0f, 112.0f};
constexpr float TraitsTop = 796.0f;
constexpr Vec2 TraitSlotSize{760.0f, 84.0f};
constexpr float TraitSpacing = 96.0f;
constexpr Vec2 InvestigateSize{560.0f, 104.0f};
constexpr float InvestigateBottom = 62.0f;
constexpr float SectionHeadingWidth = 260.0f;

} // namespace

Resume& Resume::Create(Node& parent, const ResumeData& data) {
    // SetResumeData writes through the part pointers, which are null until Build has run, so the
    // parts have to be made before the card is filled.
    return CreateCard(parent, "Resume", data, &Resume::SetResumeData);
}

Resume::~Resume() {
    // The fades work on this card's parts: none may outlive it.
    reveal_.Stop();
    fade_.Stop();
}

SwipeManager& Resume::GetSwipeManager() const {
    return LiveHandler<ResumeSwipeManager>("The hiring of applicants is not set up");
}

// Makes the parts with placeholder texts; the record is not read here. Later parts are drawn over
// earlier ones, so the order of the blocks matters: hints after the trait lines, the stamp after
// both, the tint last.
void Resume::Build() {
    // The sheet is drawn whole (it is within a few pixels of the card's size): a nine-sliced
    // picture leaves seams while the card tilts.
    AddSheet("Resume", SheetFit::Whole);

    AddSheetHeading(*this, "Resume.headingText", "Application");

    // The portrait, with the level on a brass medal pinned to its lower right.
    portrait = &AddPortrait(*this, "Resume.portrait");
    portrait->onClick = [this] { OnClickUnitImage(); };
    portraitCorrection = std::make_unique<UnitImageCorrection>(*this, *portrait);

    auto& badge = Add<Image>("Resume.levelBadge");
    // The medal is 124 wide and high but starts 92 and 104 before the portrait's far edges, so it
    // hangs over by 32 on the right and 20 at the bottom.
    badge.Place({0.0f, 0.0f}, {Margin + PortraitSize - 92.0f, PortraitTop + PortraitSize - 104.0f}, {124.0f, 124.0f},
                {0.0f, 0.0f});
    badge.SetFill(Style::Brass, 62.0f);
    badge.gradientBottom = Style::BrassDark;
    badge.outlineWidth = 4.0f;
    badge.outlineColor = Style::WoodDark;
    badge.shadowColor = Style::Shadow;
    badge.shadowOffset = {0.0f, 5.0f};
    badge.shadowBlur = 10.0f;
    levelText = &AddLabel(badge, "Resume.levelText", "LVL\n1", 34.0f, Style::Ink);
    levelText->Stretch(4.0f, 8.0f, 4.0f, 8.0f);
    levelText->face = FontFace::Display;
    levelText->bold = true;
    levelText->lineSpacing = 0.82f;

    // The rarity: three displays of one, two and three stars; only one shows.
    rarity = &Add<Node>("Resume.rarity");
    rarity->Place({0.0f, 0.0f}, {Margin, PortraitTop + PortraitSize + 14.0f}, {PortraitSize, StarSize}, {0.0f, 0.0f});
    for (int stars = 1; stars <= 3; ++stars) {
        auto& display = rarity->Add<Node>("Resume.rarity" + std::to_string(stars));
        display.Stretch();
        // Star widths plus gaps of 6: three stars take 3 x 66 + 2 x 6 = 210. Half of what is left
        // of the portrait's width goes before the first star, which centres the row.
        const float rowWidth = static_cast<float>(stars) * StarSize + static_cast<float>(stars - 1) * 6.0f;
        for (int i = 0; i < stars; ++i) {
            auto& star = display.Add<Image>("Resume.rarityStar");
            const float x = (PortraitSize - rowWidth) / 2.0f + static_cast<float>(i) * (StarSize + 6.0f);
            star.Place({0.0f, 0.5f}, {x, 0.0f}, {StarSize, StarSize}, {0.0f, 0.5f});
            star.SetImage("ui/rarity_star.png");
            star.preserveAspect = true;
        }
        // Slot 0 holds the one-star display, so SetResumeData compares index + 1 with the
        // applicant's Potential.
        rarityDisplays[static_cast<std::size_t>(stars - 1)] = &display;
    }

    // The right column: name, class and the hiring cost.
    nameText = &AddNameText(*this, "Resume.nameText");
    nameText->minFontSize = Style::FontCaption;

    classIcon = &Add<Image>("Resume.classIcon");
    classIcon->Place({0.0f, 0.0f}, {RightColumn, PortraitTop + 104.0f}, {72.0f, 72.0f}, {0.0f, 0.0f});
    classIcon->preserveAspect = true;
    classText = &AddLabel(*this, "Resume.classText", "", Style::FontBody, Style::InkSoft);
    classText->Place({0.0f, 0.0f}, {RightColumn + 88.0f, PortraitTop + 104.0f}, {RightWidth - 88.0f, 72.0f},
                     {0.0f, 0.0f});
    classText->hAlign = HAlign::Left;
    classText->bold = true;

    // AddCostPlate fills in both `coin` and costText; the coin is needed only here, to give it its
    // picture.
    Image* coin = nullptr;
    AddCostPlate(*this, "Resume.costPlate", "Resume.cost", "Hiring cost", coin, costText);
    coin->SetImage(GameLook::GetGoldCurrencySprite());
    // Found by name, so this string must stay the same as the one handed to AddCostPlate above.
    Node& costPlate = GetChild("Resume.costPlate");
    rosterAfterCaption = &AddLabel(costPlate, "Resume.rosterAfterCaption", "Roster after", Style::FontCaption, Caption);
    rosterAfterCaption->Place({1.0f, 0.0f}, {-24.0f, 30.0f}, {200.0f, 40.0f}, {1.0f, 0.5f});
    rosterAfterCaption->hAlign = HAlign::Right;
    rosterAfterCaption->bold = true;
    rosterAfterText = &AddLabel(costPlate, "Resume.rosterAfterText", "", 52.0f, Style::InkSoft);
    rosterAfterText->Place({1.0f, 0.0f}, {-24.0f, 56.0f}, {150.0f, 84.0f}, {1.0f, 0.0f});
    rosterAfterText->hAlign = HAlign::Right;
    rosterAfterText->face = FontFace::Display;
    rosterAfterText->bold = true;

    // The two affinities side by side.
    AddSectionHeading(*this, "Resume.affinityHeading", "Affinities", SectionTop, SectionHeadingWidth);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string number = std::to_string(i + 1);
        // The second plate starts 370 + 20 = 390 to the right of the first.
        const float x = Margin + static_cast<float>(i) * (AffinityBox.x + 20.0f);
        auto& box = AddPlate(*this, "Resume.affinity" + number);
        box.Place({0.0f, 0.0f}, {x, AffinityTop}, AffinityBox, {0.0f, 0.0f});

        auto& icon = box.Add<Image>("Resume.affinity" + number + "Icon");
        icon.Place({0.0f, 0.5f}, {14.0f, 0.0f}, {92.0f, 92.0f}, {0.0f, 0.5f});
        icon.preserveAspect = true;
        affinityIcons[i] = &icon;

        auto& value = AddLabel(box, "Resume.affinity" + number + "Text", "", 56.0f, Style::Ink);
        value.Place({0.0f, 0.5f}, {114.0f, 0.0f}, {112.0f, 80.0f}, {0.0f, 0.5f});
        value.hAlign = HAlign::Left;
        value.face = FontFace::Display;
        value.bold = true;
        value.minFontSize = Style::FontSmall;
        StyleElementLabel(value);
        affinityTexts[i] = &value;

        auto& element = AddLabel(box, "Resume.affinity" + number + "Name", "", Style::FontSmall + 4.0f, Style::Ink);
        // Within the 370 wide plate the icon takes 14 to 106, the value 114 to 226 and the name
        // 232 to 358, which leaves 12 at the right edge. Widening one means moving the others.
        element.Place({0.0f, 0.5f}, {232.0f, 0.0f}, {AffinityBox.x - 244.0f, 80.0f}, {0.0f, 0.5f});
        element.minFontSize = Style::FontCaption;
        element.hAlign = HAlign::Left;
        element.bold = true;
        StyleElementLabel(element);
        affinityNames[i] = &element;
    }

    // The three trait lines; their hints are drawn above all of them.
    AddSectionHeading(*this, "Resume.traitsHeading", "Traits", TraitsTop - 72.0f, SectionHeadingWidth);
    // Keeps the buttons and labels until the second loop, where each pair is joined with its hint.
    std::array<Button*, 3> buttons{};
    std::array<Label*, 3> labels{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        auto& slot = Add<Button>("Resume.trait" + number);
        slot.Place({0.5f, 0.0f}, {0.0f, TraitsTop + static_cast<float>(i) * TraitSpacing}, TraitSlotSize,
                   {0.5f, 0.0f});
        slot.SetFill(Style::ParchmentLight, TraitSlotSize.y / 2.0f);
        slot.outlineWidth = 3.0f;
        slot.outlineColor = Style::ParchmentEdge;
        slot.pressedScale = 0.98f;
        auto& label = AddLabel(slot, "Resume.trait" + number + "Text", "", Style::FontBody + 2.0f, Style::Ink);
        label.Stretch(Style::SpaceL, 0.0f, Style::SpaceL, 0.0f);
        label.bold = true;
        label.minFontSize = Style::FontSmall;
        buttons[i] = &slot;
        labels[i] = &label;
    }
    // A loop of its own, so that all three lines exist before the first hint is added. In a single
    // loop the second line would be drawn over the first line's hint.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        auto& hint = AddHintPanel(*this, "Resume.trait" + number + "Hint");
        const float slotTop = TraitsTop + static_cast<float>(i) * TraitSpacing;
        // The hint is 124 high and starts 132 above its line, so it ends 8 above it. The second
        // line's hint runs from 760 to 884 and covers the first line (796 to 880).
        hint.Place({0.5f, 0.0f}, {0.0f, slotTop - 132.0f}, {TraitSlotSize.x, 124.0f}, {0.5f, 0.0f});
        auto& hintText = AddLabel(hint, "Resume.trait" + number + "HintText", "", Style::FontSmall, Style::Ink);
        hintText.Stretch(Style::SpaceM, Style::SpaceXS, Style::SpaceM, Style::SpaceXS);
        hintText.wrap = true;
        hintText.bold = true;
        hintText.minFontSize = Style::FontCaption;
        traitSlots[i] = std::make_unique<TraitHintText>(*buttons[i], *labels[i], hint, hintText);
    }

    // Said in place of the lines when the applicant shows no trait at all.
    noTraitsText = &AddLabel(*this, "Resume.noTraitsText", "None", Style::FontBody, Caption);
    noTraitsText->Place({0.5f, 0.0f}, {0.0f, TraitsTop}, TraitSlotSize, {0.5f, 0.0f});
    noTraitsText->visible = false;

    // The investigate button at the foot of the sheet.
    investigateButton = &Add<Button>("Resume.investigateButton");
    investigateButton->Place({0.5f, 1.0f}, {0.0f, -InvestigateBottom}, InvestigateSize, {0.5f, 1.0f});
    StyleButton(*investigateButton, false);
    investigateButton->onClick = [this] { InvestigateButtonOnClick(); };
    auto& caption = AddLabel(*investigateButton, "Resume.investigateButtonText", "Investigate", Style::FontButton,
                             Style::ButtonText);
    // Caption, coin and cost share the 560 wide button: 36 to 326, 340 to 404 and 416 to 536.
    caption.Place({0.0f, 0.5f}, {36.0f, 0.0f}, {290.0f, 80.0f}, {0.0f, 0.5f});
    caption.hAlign = HAlign::Left;
    caption.bold = true;
    caption.shadowColor = Color{0, 0, 0, 90};
    caption.shadowOffset = {0.0f, 2.0f};
    CentreCaptionLetters(caption);
    auto& investigateCoin = investigateButton->Add<Image>("Resume.investigateCoin");
    investigateCoin.Place({0.0f, 0.5f}, {340.0f, 0.0f}, {64.0f, 64.0f}, {0.0f, 0.5f});
    investigateCoin.SetImage(GameLook::GetGoldCurrencySprite());
    investigateCoin.preserveAspect = true;
    investigateCostText = &AddLabel(*investigateButton, "Resume.investigateCostText", "0", Style::FontButton,
                                    Style::ButtonText);
    investigateCostText->Place({0.0f, 0.5f}, {416.0f, 0.0f}, {120.0f, 80.0f}, {0.0f, 0.5f});
    investigateCostText->hAlign = HAlign::Left;
    investigateCostText->face = FontFace::Display;
    investigateCostText->bold = true;
    investigateCostText->shadowColor = Color{0, 0, 0, 90};
    investigateCostText->shadowOffset = {0.0f, 2.0f};
    CentreCaptionLetters(*investigateCostText);

    // The inspector's stamp over the traits once an investigation caught a lie.
    discrepancyStamp = &Add<Image>("Resume.discrepancyStamp");
    // It lands where the investigate button stood.
    discrepancyStamp->Place({0.5f, 1.0f}, {0.0f, -InvestigateBottom - InvestigateSize.y / 2.0f}, {640.0f, 116.0f});
    discrepancyStamp->SetFill(Style::ParchmentLight, Style::RadiusSmall);
    discrepancyStamp->outlineWidth = 7.0f;
    discrepancyStamp->outlineColor = GameLook::GetNegativeColor();
    discrepancyStamp->rotation = 4.0f;
    discrepancyText = &AddLabel(*discrepancyStamp, "Resume.discrepancyText", HiringRules::DISCREPANCY_TEXT,
                                Style::FontBody + 4.0f, GameLook::GetNegativeColor().WithAlpha(0.9f));
    discrepancyText->Stretch(Style::SpaceS, 0.0f, Style::SpaceS, 0.0f);
    discrepancyText->face = FontFace::Display;
    discrepancyText->bold = true;
    discrepancyText->minFontSize = Style::FontSmall;
    discrepancyStamp->visible = false;

    // The darkening layer lies over everything on the card.
    AddTint("Resume");
}

Color Resume::GetElementColor(AffinityType type) { return GameLook::GetAffinityColor(type); }

// Stopping a fade halfway leaves parts partly transparent or hidden; SetupTraits at the end puts
// their opacity and visibility back.
void Resume::SetResumeData(const ResumeData& data) {
    // A card being refilled forgets any reveal still running for the record it showed.
    reveal_.Stop();
    fade_.Stop();
    // The copy has to be made before anything is filled in: SetupTraits, GetInvestigateCost and
    // the click handlers read the member, not the argument.
    resumeData = data;
    const UnitData& unit = resumeData.UnitData;

    portrait->SetImage(GameLook::GetUnitImageAsSprite(unit));
    nameText->SetText(unit.Name);
    costText->SetText(std::to_string(unit.HireCost));
    ShowRosterAfterHire();

    for (std::size_t i = 0; i < rarityDisplays.size(); ++i) {
        // A Potential outside 1 to 3 matches no display, so no stars are shown.
        rarityDisplays[i]->visible = static_cast<int>(i) + 1 == unit.Potential;
    }

    levelText->SetText("LVL\n" + std::to_string(unit.Level));
    classIcon->SetImage(GameLook::GetClassSprite(unit.Class));
    classText->SetText(GetUnitClassName(unit.Class));

    for (std::size_t i = 0; i < 2; ++i) {
        // Only the first two affinities have a plate; further ones in the record are not shown.
        if (i < unit.Affinities.size()) {
            SetupElementalText(i, unit.Affinities[i]);
        } else {
            // A record without a second affinity (only a damaged save holds one) shows none.
            affinityIcons[i]->Parent()->visible = false;
        }
    }

    SetupTraits();
}

void Resume::ShowRosterAfterHire() {
    // Without a loaded save there is no roster to count, so the line keeps the text it had.
    if (LoadUtility::current == nullptr) return;
    const int units = LoadUtility::GetUnitCount();
    const int capacity = LoadUtility::GetUnitCapacity();
    // Remembered so that Update rewrites the line only when one of the two has changed. Both start
    // at -1, which no real count equals.
    shownUnits_ = units;
    shownCapacity_ = capacity;
    // Also true when the roster is over its capacity. With 2 units and 3 places the line reads
    // "3/3" under "Roster after"; with 3 units it reads "3/3" under "Roster full", in the negative
    // colour, because no hire is added.
    const bool full = units >= capacity;
    rosterAfterCaption->SetText(full ? "Roster full" : "Roster after");
    rosterAfterText->SetText(std::to_string(full ? units : units + 1) + "/" + std::to_string(capacity));
    rosterAfterText->color = full ? GameLook::GetNegativeColor() : Style::InkSoft;
}

void Resume::Update(float dt) {
    PaperCard::Update(dt);
    if (LoadUtility::current == nullptr) return;
    // Compared each frame, so whatever changes the roster does not have to tell the card.
    if (LoadUtility::GetUnitCount() != shownUnits_ || LoadUtility::GetUnitCapacity() != shownCapacity_) {
        ShowRosterAfterHire();
    }
}

void Resume::SetupElementalText(std::size_t index, const Affinity& affinity) {
    // The element's own colour, in a shade that reads on the plate.
    const Color colour = ReadableInk(GetElementColor(affinity.Type));
    // Undoes the hiding done for an earlier record that had no affinity at this place.
    affinityIcons[index]->Parent()->visible = true;
    affinityIcons[index]->SetImage(GameLook::GetAffinitySprite(affinity.Type));
    affinityTexts[index]->SetText("x" + std::to_string(affinity.Value));
    affinityTexts[index]->color = colour;
    affinityNames[index]->SetText(GetAffinityTypeName(affinity.Type));
    affinityNames[index]->color = colour;
}

// Empties the lines as well as hiding them, since FillNextSlot takes a line without trait info as
// free. The opacity goes back to 1 because a finished fade-out leaves it at 0.
void Resume::ClearTraits() {
    for (auto& slot : traitSlots) {
        slot->ClearTraitInfo();
        slot->button.visible = false;
        slot->button.alpha = 1.0f;
    }
    noTraitsText->visible = false;
}

Button& Resume::FillNextSlot(Trait trait, bool possiblyFalse) {
    for (auto& slot : traitSlots) {
        // Lines fill from the top. Without a ClearTraits beforehand the old traits would still
        // hold their places, and the call would run out of lines and raise the error below.
        if (slot->GetTraitInfo().has_value()) continue;
        slot->SetupTraitInfo(TraitInfoSystem::GetTraitInfo(trait), possiblyFalse);
        slot->button.visible = true;
        return slot->button;
    }
    throw GameError("A resume shows no more than three traits");
}

void Resume::SetupTraits() {
    ClearTraits();
    // The button is offered only while there is something to find: an applicant without fake
    // traits never shows it, nor does one already investigated.
    const bool canInvestigate = !resumeData.InvestigatePurchased && !resumeData.FakeTraits.empty();
    investigateButton->visible = canInvestigate;
    if (canInvestigate) investigateCostText->SetText(std::to_string(GetInvestigateCost()));
    const auto lines = HiringRules::TraitLines(resumeData);
    // A possibly false claim is handed on as such, so the line can mark it.
    for (const auto& line : lines) FillNextSlot(line.Trait, line.PossiblyFalse);
    noTraitsText->visible = lines.empty();
    // A reveal that was cut short may have left this text partly faded.
    noTraitsText->alpha = 1.0f;
    // A card reopened after its investigation still carries the stamp of what it found.
    ShowDiscrepancy(resumeData.InvestigatePurchased && HiringRules::HasFalseClaims(resumeData));
}

void Resume::ShowDiscrepancy(bool shown) {
    discrepancyStamp->visible = shown;
    discrepancyStamp->alpha = 1.0f;
}

int Resume::GetInvestigateCost() const { return HiringRules::GetInvestigateCost(resumeData.UnitData.HireCost); }

void Resume::OnClickUnitImage() {
    // Does nothing until the roster screens have set the function.
    if (displayUnitImage) displayUnitImage(resumeData.UnitData);
}

// Everything that can refuse comes before the payment, and everything that records the purchase
// comes after it. Keep that order, or gold could be taken for an investigation that is not carried
// out.
void Resume::InvestigateButtonOnClick() {
    // The mark is set right after the payment, so a second click during the reveal costs nothing.
    if (resumeData.InvestigatePurchased) return;
    // Only the card at the front can be investigated, and only while it is still in the deck:
    // the saved deck's front entry is the one marked as investigated.
    if (PaperDecisionManager::current == nullptr || PaperDecisionManager::GetFrontPaper() != this ||
        PaperDecisionManager::IsSwipeEndAnimationInProgress()) {
        Log::Warning("Only the applicant at the front of the deck can be investigated");
        return;
    }
    const auto deck = LoadUtility::GetPaperDecisionsData();
    // Null when the saved deck is absent or empty, or when its front entry is another kind of
    // card. The ids are compared because the save call further down marks the front entry whoever
    // it is, so a mismatch would mark the wrong applicant.
    const ResumeData* savedFront = deck && !deck->empty() ? std::get_if<ResumeData>(&deck->front()) : nullptr;
    if (savedFront == nullptr || savedFront->UnitData.Id != resumeData.UnitData.Id) {
        Log::Error("The applicant on the card is not the front of the saved deck; nothing was paid");
        return;
    }

    const int cost = GetInvestigateCost();
    // A false return means the gold was not taken; nothing has been recorded yet at this point.
    if (!Header::AddToGold(-cost, false)) return;

    // Without a stored record for the day, the sum starts from an empty one.
    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    // Spending is entered as a negative amount, so a cost of 20 goes in as -20. The cost is
    // widened to 64 bits before its sign is turned.
    dayEnd.InvestigateGold = GoldSum(dayEnd.InvestigateGold, -std::int64_t{cost});
    SaveUtility::SaveDayEndData(dayEnd);

    // Marks the card's own copy; the saved deck holds a separate one, updated below.
    resumeData.InvestigatePurchased = true;
    SoundEffect::PlaySound("investigate");
    reveal_.Stop();
    reveal_ = Routines::Start(RevealRealTraits());
    SaveUtility::UpdateFrontRequestDataWithInvestigatePurchased();

    SaveUtility::AddValueToAchievementData(Achievement::InvestigateTotalAmount, 1);
    // Counted on top of the total above, and only when all three claims were false.
    if (resumeData.GetNumberOfFakeTraits() == 3) {
        SaveUtility::AddValueToAchievementData(Achievement::InvestigateUnitWith3FakeTraits, 1);
    }
    // Comes after the achievement values are saved, so that the check can take them into account.
    Objective::StartCheckForCompleteObjective();
}

// Runs over several frames in two steps: the claims fade out, then the lines are refilled and fade
// in. The trait lines are reused, so the refill has to wait until the first fade is over.
Routine Resume::RevealRealTraits() {
    investigateButton->visible = false;
    std::vector<Node*> shown;
    // Takes in unused lines too; they are already hidden, and a fade changes opacity without
    // showing a part.
    for (auto& slot : traitSlots) shown.push_back(&slot->button);
    FadeButtons(shown, 1.0f, 0.0f);
    // Needed for the second fade as well: FadeButtons ignores a call while one is running, and the
    // real traits would then appear without fading.
    co_await Until([this] { return !IsFading(); });

    ClearTraits();
    std::vector<Node*> revealed;
    for (const auto& line : HiringRules::RealTraitLines(resumeData.UnitData)) {
        // These are the applicant's real traits, so none is passed as possibly false.
        revealed.push_back(&FillNextSlot(line.Trait, false));
    }
    // An applicant without real traits is left with an empty list.
    if (revealed.empty()) {
        noTraitsText->visible = true;
        // "None" fades in like a trait line would.
        revealed.push_back(noTraitsText);
    }
    if (HiringRules::HasFalseClaims(resumeData)) {
        ShowDiscrepancy(true);
        // The stamp joins the same fade, so it appears together with the real traits.
        revealed.push_back(discrepancyStamp);
    }
    // Not waited for: the reveal ends here while the fade goes on. IsRevealing can therefore be
    // false while IsFading is still true, and stopping the card's animation takes both handles.
    FadeButtons(revealed, 0.0f, 1.0f);
}

void Resume::FadeButtons(std::vector<Node*> parts, float start, float end) {
    // The request is dropped, not queued, so a caller that needs its fade must wait for IsFading
    // to turn false first.
    if (IsFading()) return;
    // The list is moved into the routine, which keeps it for the whole fade; the nodes it points
    // to still belong to the card.
    fade_ = Routines::Start(FadeParts(std::move(parts), start, end, Pace::Seconds(HiringRules::TRAIT_FADE_TIME)));
}

Routine Resume::FadeParts(std::vector<Node*> parts, float start, float end, float duration) {
    for (Node* part : parts) part->alpha = start;
    // Opacity per second, negative for a fade-out: from 1 to 0 in 0.25 s it is -4.
    const float rate = (end - start) / duration;
    float value = start;
    // The comparison turns with the direction of the fade. Equal start and end count as reached at
    // once, so the loop is skipped.
    const auto reached = [&] { return end >= start ? value >= end : value <= end; };
    while (!reached()) {
        co_await NextFrame();
        value += rate * Time::Delta();
        // The last step can overshoot: at -4 per second, frames of 0.1 s give 0.6, 0.2 and then
        // -0.2, which is held at 0. std::clamp needs its lower bound first, and in a fade-out that
        // is `end`, hence the min and max.
        for (Node* part : parts) part->alpha = std::clamp(value, std::min(start, end), std::max(start, end));
    }
    for (Node* part : parts) {
        part->alpha = end;
        // An exact comparison works because `end` is the caller's own value and not a computed
        // one. The part stays hidden until something shows it again, as FillNextSlot does for a
        // trait line.
        if (end == 0.0f) part->visible = false;
    }
}
