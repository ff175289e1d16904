/*
 * Shows what a quest did to one adventurer, either at once or as a short count-up of the
 * experience. SetUnit fills portrait, name and affinities from the record as it was before the
 * quest, then calls SetupUnitStats directly or starts AnimateExpBar. That routine passes the list
 * from ExpBarSteps to ShowStep one entry at a time and closes with SetupUnitStats, so both paths
 * end on the same picture. The tracker carries the level-ups; without one the level stays and the
 * reward is added to the old experience. ShowMotivationChange is a separate call.
 */
#include "quests/QuestPostResultUnit.h"

#include <algorithm>
#include <cmath>

#include "core/RosterQueries.h"
#include "core/SaveUtility.h"
#include "quests/QuestSummaryRows.h"
#include "ui/GameLook.h"
#include "ui/Style.h"

namespace {

// Marks a level or affinity value that rose; SetUnit turns the labels white again when the panel
// is reused.
constexpr Color LevelGreen{0, 255, 0, 255};

std::string ExpText(int exp, int maxExp) { return std::to_string(exp) + "/" + std::to_string(maxExp); }

Label& AddText(Node& parent, const std::string& name, float size, HAlign align) {
    auto& label = parent.Add<Label>(name);
    label.fontSize = size;
    label.minFontSize = Style::FontCaption;
    label.color = Colors::White;
    label.bold = true;
    label.hAlign = align;
    label.wrap = false;
    label.shadowColor = Color{0, 0, 0, 150};
    label.shadowOffset = {0.0f, 2.0f};
    return label;
}

} // namespace

// Works out the whole count-up beforehand without touching a screen part. The count and the bar
// advance evenly, each by its own share per step. Both are float sums that may end a hair off, so
// SetupUnitStats writes the exact figures afterwards.
std::vector<QuestPostResultUnit::ExpBarStep> QuestPostResultUnit::ExpBarSteps(
    const UnitData& unit, const QuestData& quest, const std::optional<LevelledUnitTracker>& tracker) {
    std::vector<ExpBarStep> steps;
    steps.reserve(EXP_BAR_STEPS);
    const int startMax = RosterQueries::GetMaxExpAtLevel(unit.Level);
    const float startFill = static_cast<float>(unit.Experience) / static_cast<float>(startMax);
    const float perStepExp = static_cast<float>(quest.RewardExp) / EXP_BAR_STEPS;

    if (!tracker || tracker->LevelledValues.empty()) {
        // From 4/8 with 2 to earn, the bar goes from 0.5 to 0.75. The count grows by about 0.054 a
        // step and is floored, so the label still reads 4 at step 18 and 5 at step 19.
        const float targetFill = static_cast<float>(unit.Experience + quest.RewardExp) / static_cast<float>(startMax);
        const float perStepFill = (targetFill - startFill) / EXP_BAR_STEPS;
        float exp = static_cast<float>(unit.Experience);
        float fill = startFill;
        for (int i = 0; i < EXP_BAR_STEPS; ++i) {
            exp += perStepExp;
            fill += perStepFill;
            steps.push_back({static_cast<int>(std::floor(exp)), startMax, fill, unit.Level, false, {}});
        }
        return steps;
    }

    // The bar fills up once for every level gained and ends at the new level's share.
    const auto levels = static_cast<int>(tracker->LevelledValues.size());
    const float finalFill = static_cast<float>(tracker->Exp) / static_cast<float>(RosterQueries::GetMaxExpAtLevel(tracker->Level));
    // The distance in whole bars: the rest of the first, a full one for each level between, then
    // the last share. From 4/8 over one level to 2/10 that is 0.5 + 0 + 0.2 = 0.7, about 0.0189 a
    // step.
    const float perStepFill = ((1.0f - startFill) + static_cast<float>(levels - 1) + finalFill) / EXP_BAR_STEPS;

    float position = startFill;
    float previous = startFill;
    float exp = static_cast<float>(unit.Experience);
    // The count and the bar can turn over at different steps, so each keeps its own level. Going
    // from 4/8 to 2/10 by earning 6, the count passes 8 at step 25 and the bar passes its end at
    // step 27. The level shown follows the bar.
    int expLevel = unit.Level;
    int shownLevel = unit.Level;
    int shownMax = startMax;
    std::array<int, 2> gains{};
    std::size_t levelsShown = 0;
    for (int i = 0; i < EXP_BAR_STEPS; ++i) {
        position += perStepFill;
        if (position > 1.0f) position -= 1.0f;
        exp += perStepExp;
        if (exp >= static_cast<float>(RosterQueries::GetMaxExpAtLevel(expLevel))) {
            exp -= static_cast<float>(RosterQueries::GetMaxExpAtLevel(expLevel));
            ++expLevel;
        }

        ExpBarStep step;
        step.exp = static_cast<int>(std::floor(exp));
        // When the count has entered the next level before the bar has, it can equal the maximum
        // still shown. It is then held one below, so the label reads 7/8 and not 8/8.
        if (step.exp == shownMax) step.exp = shownMax - 1;
        step.maxExp = shownMax;
        step.fill = position;
        // A bar shorter than at the step before has turned over; that is how a level shows as
        // gained.
        if (position < previous) {
            if (levelsShown < tracker->LevelledValues.size()) {
                const auto& gained = tracker->LevelledValues[levelsShown];
                // Gains pile up across levels because ShowStep adds them to the values from before
                // the quest: 1 point at each of two levels is stored as 1, then 2.
                for (std::size_t k = 0; k < 2 && k < gained.size(); ++k) gains[k] += gained[k];
            }
            ++levelsShown;
            ++shownLevel;
            shownMax = RosterQueries::GetMaxExpAtLevel(shownLevel);
            step.levelGained = true;
        }
        step.level = shownLevel;
        step.gains = gains;
        previous = position;
        steps.push_back(step);
    }
    return steps;
}

QuestPostResultUnit::QuestPostResultUnit(std::string name) : Image(name) {
    // Dark enough under the white text and the bright green of a level-up to read at 4.5 : 1.
    SetFill(Color{0, 0, 0, 180}, Style::RadiusSmall);

    portrait = &Add<Image>(name + "Portrait");
    portrait->Place({0.0f, 0.5f}, {Style::SpaceS, 0.0f}, {150.0f, 150.0f}, {0.0f, 0.5f});
    portrait->preserveAspect = true;

    nameText = &AddText(*this, name + "Name", Style::FontSmall, HAlign::Left);
    nameText->Place({0.0f, 0.0f}, {186.0f, 10.0f}, {360.0f, 50.0f}, {0.0f, 0.0f});
    levelText = &AddText(*this, name + "Level", Style::FontSmall, HAlign::Right);
    levelText->Place({1.0f, 0.0f}, {-Style::SpaceS, 10.0f}, {200.0f, 50.0f}, {1.0f, 0.0f});

    expBar = &Add<Image>(name + "ExpBar");
    expBar->Place({0.0f, 0.0f}, {186.0f, 68.0f}, {560.0f, 30.0f}, {0.0f, 0.0f});
    expBar->SetFill(Color{30, 20, 12, 230}, 15.0f);
    expFill = &expBar->Add<Image>(name + "ExpFill");
    expFill->SetFill(Style::Brass, 15.0f);
    expText = &AddText(*this, name + "ExpText", Style::FontCaption, HAlign::Left);
    expText->Place({0.0f, 0.0f}, {760.0f, 62.0f}, {200.0f, 42.0f}, {0.0f, 0.0f});

    for (std::size_t i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        const float x = 186.0f + static_cast<float>(i) * 200.0f;
        elements[i] = &Add<Image>(name + "Element" + n);
        elements[i]->Place({0.0f, 0.0f}, {x, 114.0f}, {48.0f, 48.0f}, {0.0f, 0.0f});
        elements[i]->preserveAspect = true;
        affinityTexts[i] = &AddText(*this, name + "Affinity" + n, Style::FontSmall, HAlign::Left);
        affinityTexts[i]->Place({0.0f, 0.0f}, {x + 60.0f, 112.0f}, {120.0f, 52.0f}, {0.0f, 0.0f});
    }

    // Right of the affinities: the face the adventurer comes home with and the motivation's
    // way there.
    motivationIcon = &Add<Image>(name + "MotivationIcon");
    motivationIcon->Place({0.0f, 0.0f}, {586.0f, 114.0f}, {48.0f, 48.0f}, {0.0f, 0.0f});
    motivationIcon->preserveAspect = true;
    motivationText = &AddText(*this, name + "Motivation", Style::FontSmall, HAlign::Left);
    motivationText->Place({0.0f, 0.0f}, {646.0f, 112.0f}, {0.0f, 52.0f}, {0.0f, 0.0f});
    motivationText->anchorMax.x = 1.0f;
    motivationText->offsetMax.x = -Style::SpaceS;

    // Across the portrait's foot, as on the party screen's rows.
    fatigued = &portrait->Add<Image>(name + "Fatigued");
    fatigued->Place({0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 46.0f}, {0.0f, 1.0f});
    fatigued->anchorMax.x = 1.0f;
    fatigued->SetFill(Color{120, 16, 12, 235}, Style::RadiusSmall);
    auto& fatiguedText = AddText(*fatigued, name + "FatiguedText", Style::FontCaption, HAlign::Center);
    fatiguedText.Stretch();
    fatiguedText.SetText("FATIGUED");
    fatigued->visible = false;
    SetBarFill(0.0f);
}

std::string QuestPostResultUnit::MotivationLine(int before, int after) {
    return "Motivation " + std::to_string(before) + " \u2192 " + std::to_string(after);
}

// Face and number come from the changed copy, so they follow whatever WithMotivationChange makes
// of the change. The fatigued banner needs that copy's flag and a plain sum of 0 or below: 2 with
// a change of -2 can show it, 3 with -2 cannot.
void QuestPostResultUnit::ShowMotivationChange(const UnitData& unit, int change) {
    const UnitData after = SaveUtility::WithMotivationChange(unit, change);
    motivationIcon->SetImage(GameLook::GetMotivationSpriteForUnit(after));
    motivationText->SetText(MotivationLine(unit.Motivation, after.Motivation));
    // The quest wore the adventurer out.
    fatigued->visible = after.Fatigued && std::int64_t{unit.Motivation} + change <= 0;
}

QuestPostResultUnit::~QuestPostResultUnit() {
    // The count-up works on this panel's parts: it may not outlive them.
    animation_.Stop();
}

void QuestPostResultUnit::StopAnimation() {
    isAnimating = false;
    animation_.Stop();
}

// The fill is a share of the groove, its parent: 0.25 covers the left quarter. The clamp keeps an
// overshoot inside the groove.
void QuestPostResultUnit::SetBarFill(float fill) {
    expFill->Stretch();
    expFill->anchorMax.x = std::clamp(fill, 0.0f, 1.0f);
}

void QuestPostResultUnit::SetUnit(const UnitData& unit, const QuestData& quest,
                                  const std::optional<LevelledUnitTracker>& tracker, bool animateExpBar) {
    portrait->SetImage(GameLook::GetUnitImageAsSprite(unit));
    for (std::size_t i = 0; i < 2; ++i) {
        const bool has = i < unit.Affinities.size();
        elements[i]->visible = has;
        if (has) elements[i]->SetImage(GameLook::GetAffinitySprite(unit.Affinities[i].Type));
        affinityTexts[i]->color = Colors::White;
        affinityTexts[i]->SetText(std::to_string(AffinityValueAt(unit, i)));
    }
    nameText->SetText(unit.Name);
    levelText->color = Colors::White;
    if (animateExpBar) {
        // Two count-ups would write to the same labels in turn, so the old one ends first.
        animation_.Stop();
        animation_ = Routines::Start(AnimateExpBar(unit, quest, tracker));
    } else {
        SetupUnitStats(unit, quest, tracker);
    }
}

void QuestPostResultUnit::SetupUnitStats(const UnitData& unit, const QuestData& quest,
                                         const std::optional<LevelledUnitTracker>& tracker) {
    // Comes before the labels are written, so that no later step overwrites the end state.
    if (isAnimating) StopAnimation();
    const int level = tracker ? tracker->Level : unit.Level;
    levelText->SetText("LVL " + std::to_string(level));
    if (level > unit.Level) levelText->color = LevelGreen;
    // The tracker's experience is already what counts within the new level. Without a tracker, 4 +
    // 3 at a maximum of 8 gives 7/8 and a bar of 0.875.
    const int exp = tracker ? tracker->Exp : unit.Experience + quest.RewardExp;
    const int maxExp = RosterQueries::GetMaxExpAtLevel(level);
    expText->SetText(ExpText(exp, maxExp));
    SetBarFill(static_cast<float>(exp) / static_cast<float>(maxExp));
    if (tracker && level > unit.Level) {
        for (std::size_t i = 0; i < 2 && i < tracker->PostValues.size(); ++i) {
            affinityTexts[i]->SetText(std::to_string(tracker->PostValues[i]));
            if (tracker->PostValues[i] > AffinityValueAt(unit, i)) affinityTexts[i]->color = LevelGreen;
        }
    }
}

void QuestPostResultUnit::ShowStep(const ExpBarStep& step, const UnitData& unit) {
    expText->SetText(ExpText(step.exp, step.maxExp));
    SetBarFill(step.fill);
    // Between level-ups only the count and the bar move; the other labels keep what the last level
    // gained wrote.
    if (!step.levelGained) return;
    for (std::size_t i = 0; i < 2; ++i) {
        affinityTexts[i]->SetText(std::to_string(AffinityValueAt(unit, i) + step.gains[i]));
        if (step.gains[i] > 0) affinityTexts[i]->color = LevelGreen;
    }
    levelText->color = LevelGreen;
    levelText->SetText("LVL " + std::to_string(step.level));
}

// The parameters are values because the coroutine then keeps its own copies: the objects SetUnit
// was given by reference may be gone after the first wait.
Routine QuestPostResultUnit::AnimateExpBar(UnitData unit, QuestData quest, std::optional<LevelledUnitTracker> tracker) {
    isAnimating = true;
    SetBarFill(static_cast<float>(unit.Experience) / static_cast<float>(RosterQueries::GetMaxExpAtLevel(unit.Level)));
    levelText->SetText("LVL " + std::to_string(unit.Level));
    // The loop keeps the returned list alive across the waits. 37 steps of 0.04 seconds take about
    // 1.5 seconds.
    for (const ExpBarStep& step : ExpBarSteps(unit, quest, tracker)) {
        ShowStep(step, unit);
        co_await Seconds(EXP_BAR_STEP_TIME);
    }
    // The end state ends the count-up: nothing may follow it here.
    SetupUnitStats(unit, quest, tracker);
}
