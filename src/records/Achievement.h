#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "records/RecordFields.h"
#include "records/RecordJson.h"

// The 29 achievements kept across runs. The numbers are stored.
enum class Achievement {
    DayHighest = 0,
    DaysTotal = 1,
    UnitsHiredHighest = 2,
    UnitsHiredTotal = 3,
    UnitsFiredTotal = 4,
    GoldEarnedTotal = 5,
    InvestigateTotalAmount = 6,
    QuestSucceeded = 7,
    QuestFailed = 8,
    MotivationGained = 9,
    MotivationLoss = 10,
    FatiguedCount = 11,
    AcceptsTotal = 12,
    RejectsTotal = 13,
    WarriorsHired = 14,
    ArchersHired = 15,
    MagesHired = 16,
    ThievesHired = 17,
    GameOversCount = 18,
    DifficultQuestCompleted = 19,
    HighestLevelUnit = 20,
    TreasureBoxOpened = 21,
    HireAllClasses = 22,
    LongQuestSucceeded = 23,
    ClearQuestLowSuccessRate = 24,
    HireUnitWith3PositiveTraits = 25,
    HireUnitWith3NegativeTraits = 26,
    InvestigateUnitWith3FakeTraits = 27,
    GuildLevel = 28,
};

inline constexpr int AchievementCount = 29;
constexpr int EnumValueCount(Achievement) { return AchievementCount; }

// The enumeration name ("GoldEarnedTotal"); the number as text for a value without a name.
std::string GetAchievementEnumName(Achievement achievement);

// One achievement's progress over all runs of the save.
struct AchievementData {
    ::Achievement Achievement = ::Achievement::DayHighest;
    int Progress = 0;
    // Set once Progress reaches the last checkpoint; the entry then no longer changes.
    bool IsComplete = false;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"Achievement", &AchievementData::Achievement},
        RecordFields::Field{"Progress", &AchievementData::Progress},
        RecordFields::Field{"IsComplete", &AchievementData::IsComplete},
    };

    bool operator==(const AchievementData&) const = default;
    // 206839 + 529 x Achievement + 23 x Progress + (1 if complete), wrapping at 32 bits.
    int GetHashCode() const;
};

// The ascending checkpoints of an achievement's ladder; empty for a value outside 0 .. 28.
const std::vector<int>& GetAchievementCheckPoints(Achievement achievement);

// The list a brand-new game starts with: one entry per achievement in value order, progress 0,
// none complete.
std::vector<AchievementData> NewAchievementList();

// What one change of progress did.
struct AchievementProgressResult {
    // The list must be written back (also when nothing in it changed).
    bool Save = false;
    // Checkpoints passed by this change, ascending; each one earns a notification showing the
    // achievement's name, a space and the checkpoint.
    std::vector<int> ReachedCheckPoints;
    bool operator==(const AchievementProgressResult&) const = default;
};

// Adds value to the achievement's progress (the first entry of it in the list). A complete entry,
// or an achievement without an entry, is left unchanged; the list is still to be saved.
// Progress stops at the limits of a 32-bit number instead of wrapping.
AchievementProgressResult AddValueToAchievement(std::vector<AchievementData>& list, Achievement achievement, int value);

// Raises the achievement's progress to value. When the stored progress is already value or more,
// nothing happens and nothing is to be saved; a complete entry is left unchanged but saved.
AchievementProgressResult SetValueToAchievement(std::vector<AchievementData>& list, Achievement achievement, int value);

// The achievement points: over all achievements, the checkpoints each one's progress has reached.
int GetAchievementPoints(const std::vector<AchievementData>& list);
