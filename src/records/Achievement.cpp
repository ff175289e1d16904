/*
 * Turns raw counts into achievement progress by measuring them against fixed ladders of ascending
 * checkpoints. Adding and setting both look the entry up in the caller's list, leave a complete
 * one alone, and pass the new value through one shared step that collects the checkpoints crossed
 * and sets completion. The ladders are constants shared by several achievements; all changing
 * state lives in the list the caller passes in. Points are not stored but counted afresh from the
 * progress each time.
 */
#include "records/Achievement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "records/RecordHash.h"

namespace {

// Indexed by the stored number, so the order must match the enumeration exactly. A name left out
// would still compile, because the array fills up with empty names at the end.
constexpr std::array<std::string_view, AchievementCount> EnumNames{
    "DayHighest",        "DaysTotal",
    "UnitsHiredHighest", "UnitsHiredTotal",
    "UnitsFiredTotal",   "GoldEarnedTotal",
    "InvestigateTotalAmount", "QuestSucceeded",
    "QuestFailed",       "MotivationGained",
    "MotivationLoss",    "FatiguedCount",
    "AcceptsTotal",      "RejectsTotal",
    "WarriorsHired",     "ArchersHired",
    "MagesHired",        "ThievesHired",
    "GameOversCount",    "DifficultQuestCompleted",
    "HighestLevelUnit",  "TreasureBoxOpened",
    "HireAllClasses",    "LongQuestSucceeded",
    "ClearQuestLowSuccessRate", "HireUnitWith3PositiveTraits",
    "HireUnitWith3NegativeTraits", "InvestigateUnitWith3FakeTraits",
    "GuildLevel",
};

// Stored numbers can be cast to the enumeration without a check, so this guards the index into the
// name table.
bool IsKnown(Achievement achievement) {
    int number = static_cast<int>(achievement);
    return number >= 0 && number < AchievementCount;
}

// The checkpoint ladders.
const std::vector<int> LadderA{10,    25,    50,    75,     100,    150,    200,    250,    350,   500,    750,
                               1000,  1500,  2000,  2500,   3250,   4000,   5000,   6000,   7500,  10000,  15000,
                               25000, 35000, 50000, 75000,  100000, 150000, 250000, 350000, 500000, 750000, 1000000};
const std::vector<int> LadderB{25,    50,    100,   200,    250,    500,    750,    1000,   1500,  2000,
                               2500,  3250,  4000,  5000,   6000,   7500,   10000,  15000,  25000, 35000,
                               50000, 75000, 100000, 150000, 250000, 350000, 500000, 750000, 1000000};
const std::vector<int> HiringLadder{10,   25,   50,   75,   100,  150,  200,  250,  350,  500, 750,
                                    1000, 1500, 2000, 2500, 3250, 4000, 5000, 6000, 7500, 9999};
const std::vector<int> GoldLadder{1000,   2500,   5000,   7500,   10000,   15000,   20000,   25000,
                                  35000,  50000,  75000,  100000, 150000,  250000,  350000,  500000,
                                  750000, 1000000, 2500000, 5000000, 7500000, 9999999};
// LadderA with a 1 put in front, so the first game over already counts and the next checkpoint is
// 10. It copies LadderA during start-up and must therefore stay below it in this file.
const std::vector<int> GameOverLadder = [] {
    std::vector<int> ladder{1};
    ladder.insert(ladder.end(), LadderA.begin(), LadderA.end());
    return ladder;
}();
const std::vector<int> UnitLevelLadder{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 99, 150, 200, 250, 350, 500, 750, 1000};
const std::vector<int> GuildLevelLadder{3, 5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
const std::vector<int> OnceLadder{1};
const std::vector<int> NoLadder{};

// Points into the caller's list, so the result holds only until the list grows or is reassigned.
// With duplicates the first entry wins; null means there is none.
AchievementData* FindEntry(std::vector<AchievementData>& list, Achievement achievement) {
    auto found = std::find_if(list.begin(), list.end(),
                              [achievement](const AchievementData& data) { return data.Achievement == achievement; });
    return found == list.end() ? nullptr : &*found;
}

// Moves the entry to its new progress, collecting the checkpoints passed on the way and marking
// the entry complete at the top of its ladder.
void MoveProgress(AchievementData& entry, int progress, AchievementProgressResult& result) {
    int old = entry.Progress;
    entry.Progress = progress;
    const std::vector<int>& checkPoints = GetAchievementCheckPoints(entry.Achievement);
    if (progress != old) {
        for (int checkPoint : checkPoints) {
            // The old value is excluded and the new one included, so a checkpoint is not reported
            // again by the next step up. On LadderA, going from 8 to 30 reports 10 and 25; going
            // from 25 to 30 reports nothing. A drop in progress reports nothing either.
            if (old < checkPoint && checkPoint <= progress) result.ReachedCheckPoints.push_back(checkPoint);
        }
    }
    // Tested even when the progress did not move, so an entry already at the top but not yet
    // marked becomes complete. The empty check must come first, since back() on an empty ladder is
    // undefined.
    if (!checkPoints.empty() && progress >= checkPoints.back()) entry.IsComplete = true;
}

int SaturatingAdd(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow, and then clamped: 2147483000 +
    // 1000 gives 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(sum);
}

}  // namespace

std::string GetAchievementEnumName(Achievement achievement) {
    if (!IsKnown(achievement)) return std::to_string(static_cast<int>(achievement));
    return std::string(EnumNames[static_cast<std::size_t>(achievement)]);
}

int AchievementData::GetHashCode() const { return RecordHash::OfRecord(*this); }

// Returns a reference to a shared ladder, so nothing is copied. The switch has no default: a value
// it does not list falls through to the empty ladder, which gives no checkpoints, points or
// completion.
const std::vector<int>& GetAchievementCheckPoints(Achievement achievement) {
    using A = Achievement;
    switch (achievement) {
        case A::DayHighest:
        case A::DaysTotal:
        case A::UnitsHiredTotal:
        case A::UnitsFiredTotal:
        case A::InvestigateTotalAmount:
        case A::QuestSucceeded:
        case A::QuestFailed:
        case A::FatiguedCount:
        case A::WarriorsHired:
        case A::ArchersHired:
        case A::MagesHired:
        case A::ThievesHired:
        case A::DifficultQuestCompleted:
        case A::TreasureBoxOpened:
            return LadderA;
        case A::MotivationGained:
        case A::MotivationLoss:
        case A::AcceptsTotal:
        case A::RejectsTotal:
            return LadderB;
        case A::UnitsHiredHighest:
            return HiringLadder;
        case A::GoldEarnedTotal:
            return GoldLadder;
        case A::GameOversCount:
            return GameOverLadder;
        case A::HighestLevelUnit:
            return UnitLevelLadder;
        case A::GuildLevel:
            return GuildLevelLadder;
        case A::HireAllClasses:
        case A::LongQuestSucceeded:
        case A::ClearQuestLowSuccessRate:
        case A::HireUnitWith3PositiveTraits:
        case A::HireUnitWith3NegativeTraits:
        case A::InvestigateUnitWith3FakeTraits:
            return OnceLadder;
    }
    return NoLadder;
}

std::vector<AchievementData> NewAchievementList() {
    std::vector<AchievementData> list;
    list.reserve(AchievementCount);
    for (int number = 0; number < AchievementCount; ++number) {
        list.push_back(AchievementData{static_cast<Achievement>(number), 0, false});
    }
    return list;
}

AchievementProgressResult AddValueToAchievement(std::vector<AchievementData>& list, Achievement achievement, int value) {
    AchievementProgressResult result;
    // Set before the lookup so that the early return asks for a save too.
    result.Save = true;
    AchievementData* entry = FindEntry(list, achievement);
    if (entry == nullptr || entry->IsComplete) return result;
    MoveProgress(*entry, SaturatingAdd(entry->Progress, value), result);
    return result;
}

AchievementProgressResult SetValueToAchievement(std::vector<AchievementData>& list, Achievement achievement, int value) {
    AchievementProgressResult result;
    AchievementData* entry = FindEntry(list, achievement);
    // Completion is tested before the values are compared, so a complete entry asks for a save
    // even when value is lower than its progress.
    if (entry == nullptr || entry->IsComplete) {
        result.Save = true;
        return result;
    }
    // Progress only rises here. With DayHighest at 12, setting 12 changes nothing, while setting
    // 30 stores 30 and reports checkpoint 25.
    if (entry->Progress >= value) return result;
    result.Save = true;
    MoveProgress(*entry, value, result);
    return result;
}

int GetAchievementPoints(const std::vector<AchievementData>& list) {
    int points = 0;
    // Walks the achievement numbers rather than the list, so a duplicate entry is not counted
    // twice and an unknown one is ignored. Progress 60 on LadderA earns three points, for 10, 25
    // and 50.
    for (int number = 0; number < AchievementCount; ++number) {
        auto achievement = static_cast<Achievement>(number);
        auto found = std::find_if(list.begin(), list.end(),
                                  [achievement](const AchievementData& data) { return data.Achievement == achievement; });
        if (found == list.end()) continue;
        for (int checkPoint : GetAchievementCheckPoints(achievement)) {
            if (found->Progress >= checkPoint) ++points;
        }
    }
    return points;
}
