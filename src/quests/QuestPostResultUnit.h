#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Routine.h"
#include "records/QuestCompleteTracker.h"
#include "records/QuestData.h"
#include "records/UnitData.h"

// One adventurer's panel on the result of a quest: portrait, name, level, the experience bar
// that counts up what the quest earned (showing each level as it is gained), the two
// affinities with their elements, and what the quest did to the adventurer's motivation.
//
// Screen parts, for the panel named P (QuestCompleteChecker.unit1 ... unit4):
//   P              the panel
//   P + "Portrait", P + "Name", P + "Level" ("LVL 3"), P + "ExpBar" (the bar's groove) holding
//   P + "ExpFill" (the filled part), P + "ExpText" ("4/8"), P + "Element1", P + "Element2",
//   P + "Affinity1", P + "Affinity2" (the values), P + "MotivationIcon" (the face the
//   adventurer comes home with), P + "Motivation" ("Motivation 5 \u2192 3"), and across the
//   portrait's foot P + "Fatigued" (P + "FatiguedText", "FATIGUED") when the quest left the
//   adventurer fatigued
class QuestPostResultUnit : public Image {
public:
    // The bar counts up in this many steps, this far apart.
    static constexpr int EXP_BAR_STEPS = 37;
    static constexpr float EXP_BAR_STEP_TIME = 0.04f;

    // What the panel shows at one step of the count-up.
    struct ExpBarStep {
        int exp = 0;         // the experience label's count
        int maxExp = 0;      // and its maximum
        float fill = 0.0f;   // the bar, 0 ... 1
        int level = 0;       // the level shown
        bool levelGained = false;      // a level was shown as gained at this step
        std::array<int, 2> gains{};    // affinity points shown as gained so far
    };
    // The 37 steps of the count-up of `unit` earning `quest`'s experience, with the level-ups
    // of `tracker` (none: no level gained).
    static std::vector<ExpBarStep> ExpBarSteps(const UnitData& unit, const QuestData& quest,
                                               const std::optional<LevelledUnitTracker>& tracker);

    explicit QuestPostResultUnit(std::string name);
    ~QuestPostResultUnit() override;

    // Fills the panel; with animate the bar counts up, otherwise the end state shows at once.
    void SetUnit(const UnitData& unit, const QuestData& quest, const std::optional<LevelledUnitTracker>& tracker,
                 bool animateExpBar);
    // The end state: the level, experience and affinities after the quest. Stops a count-up.
    void SetupUnitStats(const UnitData& unit, const QuestData& quest, const std::optional<LevelledUnitTracker>& tracker);
    // What the quest does to the adventurer's motivation: `change` on `unit` as it left.
    void ShowMotivationChange(const UnitData& unit, int change);
    // The line of the motivation part, from the motivation before to the one after.
    static std::string MotivationLine(int before, int after);
    bool IsAnimating() const { return isAnimating; }
    // Stops a count-up where it is.
    void StopAnimation();

    bool isAnimating = false;
    Image* portrait = nullptr;
    Label* nameText = nullptr;
    Label* levelText = nullptr;
    Image* expBar = nullptr;
    Image* expFill = nullptr;
    Label* expText = nullptr;
    std::array<Image*, 2> elements{};
    std::array<Label*, 2> affinityTexts{};
    Image* motivationIcon = nullptr;
    Label* motivationText = nullptr;
    Image* fatigued = nullptr;

private:
    Routine AnimateExpBar(UnitData unit, QuestData quest, std::optional<LevelledUnitTracker> tracker);
    void ShowStep(const ExpBarStep& step, const UnitData& unit);
    void SetBarFill(float fill);

    RoutineHandle animation_;
};
