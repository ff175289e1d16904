/*
 * Lays out and fills two kinds of row that sum up finished quests. The constructors give labels
 * and images their places and keep pointers to them, so the setters have just content, colour and
 * visibility to write. SetUnit compares two states of an adventurer: the record still holds the
 * old level and affinities, the tracker the new ones, and a rise becomes a green figure with a
 * plus. SetQuestData reads a single record and lets its outcome choose between the reward and a
 * loss.
 */
#include "quests/QuestSummaryRows.h"

#include <algorithm>
#include <cctype>

#include "core/RosterQueries.h"
#include "platform/GameError.h"
#include "ui/GameLook.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"

namespace {

// A level-up's green, in a shade that reads on the report's parchment.
const Color LevelGreen = ReadableInk({0, 150, 0, 255});

// Anchor and pivot are both top-left corners, so at is the distance right and down from the
// parent's corner.
Label& AddText(Node& parent, const std::string& name, Vec2 at, Vec2 size, float fontSize = Style::FontSmall) {
    auto& label = parent.Add<Label>(name);
    label.Place({0.0f, 0.0f}, at, size, {0.0f, 0.0f});
    label.fontSize = fontSize;
    label.minFontSize = Style::FontCaption - 6.0f;
    label.color = Style::Ink;
    label.bold = true;
    label.wrap = false;
    label.hAlign = HAlign::Left;
    return label;
}

Image& AddIcon(Node& parent, const std::string& name, Vec2 at, float size) {
    auto& icon = parent.Add<Image>(name);
    icon.Place({0.0f, 0.0f}, at, {size, size}, {0.0f, 0.0f});
    icon.preserveAspect = true;
    return icon;
}

void StyleRow(Image& row, float height) {
    row.pivot = {0.5f, 0.0f};
    row.StretchHorizontally(0.0f, 0.0f, height);
    row.SetFill(Style::ParchmentLight, Style::RadiusSmall);
    row.outlineWidth = 2.0f;
    row.outlineColor = Style::ParchmentEdge;
}

} // namespace

// Checks the position before reading, so SetUnit can ask for both its columns; the 0 also serves
// as the old value when a gain is worked out.
int AffinityValueAt(const UnitData& unit, std::size_t i) {
    return i < unit.Affinities.size() ? unit.Affinities[i].Value : 0;
}

// The cast to unsigned char matters: std::toupper is undefined for most negative values, which a
// plain char can hold for letters outside ASCII.
std::string QuestNameInCapitals(const std::string& name) {
    std::string capitals = name;
    std::ranges::transform(capitals, capitals.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return capitals;
}

QuestLevelledUnitRow::QuestLevelledUnitRow(std::string name) : Image(name) {
    StyleRow(*this, 170.0f);
    portrait = &AddIcon(*this, name + "Portrait", {Style::SpaceS, 10.0f}, 150.0f);
    nameText = &AddText(*this, name + "Name", {180.0f, 12.0f}, {330.0f, 50.0f});
    levelText = &AddText(*this, name + "Level", {520.0f, 12.0f}, {120.0f, 50.0f});
    levelArrow = &AddText(*this, name + "LevelArrow", {640.0f, 12.0f}, {50.0f, 50.0f});
    levelArrow->color = LevelGreen;

    // AddIcon makes a square, so the bar starts with size 0 and gets its real 380 by 26 from
    // Place. The fill is the bar's child, which makes its anchors shares of the bar's width.
    auto& bar = AddIcon(*this, name + "ExpBar", {180.0f, 72.0f}, 0.0f);
    bar.Place({0.0f, 0.0f}, {180.0f, 72.0f}, {380.0f, 26.0f}, {0.0f, 0.0f});
    bar.SetFill(Color{60, 42, 26, 200}, 13.0f);
    expFill = &bar.Add<Image>(name + "ExpFill");
    expFill->SetFill(Style::Brass, 13.0f);
    expText = &AddText(*this, name + "ExpText", {580.0f, 62.0f}, {180.0f, 44.0f}, Style::FontCaption);

    for (std::size_t i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        const float x = 180.0f + static_cast<float>(i) * 220.0f;
        elements[i] = &AddIcon(*this, name + "Element" + n, {x, 112.0f}, 46.0f);
        affinityTexts[i] = &AddText(*this, name + "Affinity" + n, {x + 56.0f, 110.0f}, {80.0f, 50.0f});
        affinityArrows[i] = &AddText(*this, name + "AffinityArrow" + n, {x + 130.0f, 110.0f}, {50.0f, 50.0f});
        affinityArrows[i]->color = LevelGreen;
    }
}

void QuestLevelledUnitRow::SetUnit(const UnitData& unit, const std::optional<LevelledUnitTracker>& tracker) {
    // Comes before the first change, so a missing tracker leaves the row as it was.
    if (!tracker) throw GameError("Attempting to display levelled unit with no level tracker for unit " + unit.Name);
    portrait->SetImage(GameLook::GetUnitImageAsSprite(unit));
    nameText->SetText(unit.Name);
    levelArrow->visible = false;
    for (std::size_t i = 0; i < 2; ++i) {
        const bool has = i < unit.Affinities.size();
        elements[i]->visible = has;
        if (has) elements[i]->SetImage(GameLook::GetAffinitySprite(unit.Affinities[i].Type));
        affinityArrows[i]->visible = false;
        affinityTexts[i]->color = Style::Ink;
        affinityTexts[i]->SetText(std::to_string(AffinityValueAt(unit, i)));
    }
    // A record at level 3 with a tracker at level 5 gives a green 5 and +2. At equal levels the
    // gain text is +0 and stays hidden.
    const bool levelled = tracker->Level > unit.Level;
    levelText->SetText(std::to_string(tracker->Level));
    levelText->color = levelled ? LevelGreen : Style::Ink;
    levelArrow->visible = levelled;
    levelArrow->SetText("+" + std::to_string(tracker->Level - unit.Level));
    const int maxExp = RosterQueries::GetMaxExpAtLevel(tracker->Level);
    expText->SetText(std::to_string(tracker->Exp) + "/" + std::to_string(maxExp));
    expFill->Stretch();
    // The right anchor is the filled share of the bar: 30 of 120 puts it at 0.25. The maximum
    // belongs to the tracker's level, not the record's, and the clamp keeps experience beyond it
    // inside the bar.
    expFill->anchorMax.x = std::clamp(static_cast<float>(tracker->Exp) / static_cast<float>(maxExp), 0.0f, 1.0f);
    if (!levelled) return;
    // PostValues may hold fewer than two; a column without one keeps the old value written above.
    // An affinity going from 3 to 5 shows a green 5 with +2, an unchanged one stays in ink without
    // a gain.
    for (std::size_t i = 0; i < 2 && i < tracker->PostValues.size(); ++i) {
        affinityTexts[i]->SetText(std::to_string(tracker->PostValues[i]));
        const bool rose = tracker->PostValues[i] > AffinityValueAt(unit, i);
        if (rose) affinityTexts[i]->color = LevelGreen;
        affinityArrows[i]->visible = rose;
        affinityArrows[i]->SetText("+" + std::to_string(tracker->PostValues[i] - AffinityValueAt(unit, i)));
    }
}

QuestRowComplete::QuestRowComplete(std::string name) : Image(name) {
    StyleRow(*this, 150.0f);
    nameText = &AddText(*this, name + "Name", {Style::SpaceM, 8.0f}, {700.0f, 56.0f});
    difficulty = &AddIcon(*this, name + "Difficulty", {Style::SpaceM, 80.0f}, 56.0f);
    // Each figure under a small caption saying what it is, both starting at the column's left
    // edge, whatever the outcome: a won "+200" and a lost "0" stand in the same column.
    const auto figure = [&](const std::string& part, const char* caption, float x) {
        auto& captionText = AddText(*this, name + part + "Caption", {x, 66.0f}, {150.0f, 30.0f}, 22.0f);
        captionText.SetText(caption);
        captionText.color = Style::InkSoft;
        return &AddText(*this, name + part, {x, 96.0f}, {150.0f, 46.0f}, Style::FontCaption);
    };
    chanceText = figure("Chance", "Chance %", 100.0f);
    daysText = figure("Days", "Days", 260.0f);
    expText = figure("Exp", "Exp", 420.0f);
    goldText = figure("Gold", "Gold", 560.0f);
    // The marks are made without a place because the loop below gives both the same one at the
    // row's right edge; SetQuestData then shows exactly one of them.
    successMark = &AddText(*this, name + "SuccessMark", {0.0f, 0.0f}, {0.0f, 0.0f});
    successMark->SetText("SUCCESS");
    successMark->color = GameLook::GetPositiveColor();
    failedMark = &AddText(*this, name + "FailedMark", {0.0f, 0.0f}, {0.0f, 0.0f});
    failedMark->SetText("FAILED");
    failedMark->color = GameLook::GetNegativeColor();
    for (Label* mark : {successMark, failedMark}) {
        mark->Place({1.0f, 0.5f}, {-Style::SpaceM, 0.0f}, {190.0f, 80.0f}, {1.0f, 0.5f});
        mark->hAlign = HAlign::Right;
    }
}

void QuestRowComplete::SetQuestData(const QuestData& quest) {
    // The row keeps its own copy for GetQuestData, so the caller's record need not outlive the
    // call.
    questData = quest;
    nameText->SetText(QuestNameInCapitals(quest.JobName));
    chanceText->SetText(std::to_string(quest.SuccessChance));
    expText->SetText(std::to_string(quest.RewardExp));
    difficulty->visible = quest.Difficulty >= 1 && quest.Difficulty <= 3;
    if (difficulty->visible) difficulty->SetImage(GameLook::GetDifficultySprite(quest.Difficulty));
    daysText->SetText(std::to_string(quest.Time));
    successMark->visible = quest.IsSuccessful;
    failedMark->visible = !quest.IsSuccessful;
    if (quest.IsSuccessful) {
        goldText->SetText("+" + std::to_string(quest.RewardGold));
        goldText->color = GameLook::GetTextColorForPositiveOrNegative(1);
    } else {
        // A failed quest pays nothing: the experience written above is replaced by 0, whatever
        // reward the record names.
        goldText->SetText("0");
        expText->SetText("0");
        goldText->color = GameLook::GetTextColorForPositiveOrNegative(-1);
        expText->color = GameLook::GetTextColorForPositiveOrNegative(-1);
    }
}
