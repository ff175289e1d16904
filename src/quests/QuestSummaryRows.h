#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/Image.h"
#include "platform/Label.h"
#include "records/QuestCompleteTracker.h"
#include "records/QuestData.h"
#include "records/UnitData.h"

// One row of the summary of adventurers who levelled up: the level, experience and affinities
// after the quests, with an arrow beside each value that rose. Built before the results are
// applied, so the adventurer's record still holds the values from before. The arrows show what
// rose, as "+2".
//
// Screen parts, for the row named R: R, R + "Portrait", R + "Name", R + "Level",
// R + "LevelArrow", R + "ExpBar" (with R + "ExpFill"), R + "ExpText", R + "Element1",
// R + "Element2", R + "Affinity1", R + "Affinity2", R + "AffinityArrow1", R + "AffinityArrow2"
class QuestLevelledUnitRow : public Image {
public:
    explicit QuestLevelledUnitRow(std::string name);
    // Raises "Attempting to display levelled unit with no level tracker for unit " and the
    // name when there is no tracker.
    void SetUnit(const UnitData& unit, const std::optional<LevelledUnitTracker>& tracker);

    Image* portrait = nullptr;
    Label* nameText = nullptr;
    Label* levelText = nullptr;
    Label* levelArrow = nullptr;
    Image* expFill = nullptr;
    Label* expText = nullptr;
    std::array<Image*, 2> elements{};
    std::array<Label*, 2> affinityTexts{};
    std::array<Label*, 2> affinityArrows{};
};

// One row of the summary of every finished quest: name, difficulty, gold, experience, days,
// chance, and whether it succeeded.
//
// Screen parts, for the row named R: R, R + "Name", R + "Difficulty", R + "Gold", R + "Exp",
// R + "Days", R + "Chance", R + "SuccessMark", R + "FailedMark"
class QuestRowComplete : public Image {
public:
    explicit QuestRowComplete(std::string name);
    void SetQuestData(const QuestData& quest);
    const QuestData& GetQuestData() const { return questData; }

    QuestData questData;
    Label* nameText = nullptr;
    Image* difficulty = nullptr;
    Label* goldText = nullptr;
    Label* expText = nullptr;
    Label* daysText = nullptr;
    Label* chanceText = nullptr;
    Label* successMark = nullptr;
    Label* failedMark = nullptr;
};

// The quest's name as the lists show it: in capitals.
std::string QuestNameInCapitals(const std::string& name);
// The value of the adventurer's affinity at position i (0: the first), 0 when it has none there.
int AffinityValueAt(const UnitData& unit, std::size_t i);
