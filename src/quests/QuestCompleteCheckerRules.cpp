// The rules of quests coming home: which have finished, the level-ups they bring and what
// closing the viewing applies.
#include <algorithm>

#include "core/GoldSum.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "core/SaveUtility.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/Objective.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestSummaryRows.h"
#include "records/RuleSettings.h"
#include "ui/Header.h"

namespace {

// Tells whether the unit carries the trait; a unit with no traits gives false.
bool Has(const UnitData& unit, Trait trait) { return std::ranges::find(unit.Traits, trait) != unit.Traits.end(); }

} // namespace

// Copies each finished quest in the order of the input, which stays unchanged. A quest counts as
// finished once its elapsed days reach its Time.
std::vector<QuestData> QuestCompleteChecker::FinishedQuests(const std::vector<QuestData>& inProgress) {
    std::vector<QuestData> finished;
    for (const QuestData& quest : inProgress) {
        // Time 3 with 3 days elapsed gives 0 and is finished, and so is a quest past its day, at
        // -1. The subtraction is done in long long so that extreme saved values cannot overflow an
        // int.
        if (static_cast<long long>(quest.Time) - quest.DaysElapsed <= 0) finished.push_back(quest);
    }
    return finished;
}

// Returns a copy of the unit, so a change to it reaches the roster only when the caller saves it.
// An id that matches nobody is logged and gives nullopt, which the callers skip.
std::optional<UnitData> QuestCompleteChecker::FindUnit(const RecordList<UnitData>& roster, const std::string& id) {
    const auto found = std::ranges::find(roster, id, &UnitData::Id);
    if (found != roster.end()) return *found;
    Log::Warning("No unit with id: " + id + " (a finished quest names an adventurer who has left; they are left out)");
    return std::nullopt;
}

// Works out the level-ups without touching the unit: the tracker holds the final level, leftover
// experience and affinity values, plus one pair of gains for each level. The gains are drawn at
// random, so a second call for the same unit can give a different result; keep the tracker where
// the same values are needed again.
LevelledUnitTracker QuestCompleteChecker::GenerateLevelledUnitTracker(const UnitData& unit, const QuestData& quest) {
    LevelledUnitTracker tracker;
    int level = unit.Level;
    long long exp = static_cast<long long>(unit.Experience) + quest.RewardExp;
    tracker.PostValues = {AffinityValueAt(unit, 0), AffinityValueAt(unit, 1)};
    // Each pass pays for one level and carries the rest over. With 25 experience and maximums of
    // 10 and then 12, the unit rises twice (25 to 15, 15 to 3) and keeps 3. The loop relies on
    // each maximum being above zero.
    while (exp >= RosterQueries::GetMaxExpAtLevel(level)) {
        const int maxExp = RosterQueries::GetMaxExpAtLevel(level);
        std::vector<int> gains{0, 0};
        // The upper bound is exclusive: Potential 1 draws 2 points, 2 draws 2 or 3, and 3 draws 2
        // to 4. A Potential below 1 is treated as 1.
        const int drawn = Random::Range(2, std::max(unit.Potential, 1) + 2);
        // At Potential 3 a draw of 2 is raised to 3, so the level brings 3 or 4 points.
        const int points = unit.Potential == 3 ? std::max(drawn, 3) : drawn;
        // Each point falls on one of the two affinities by its own draw, so the two gains add up
        // to points.
        for (int p = 0; p < points; ++p) ++gains[static_cast<std::size_t>(Random::Range(0, 2))];
        tracker.PostValues[0] += gains[0];
        tracker.PostValues[1] += gains[1];
        // The gains are moved away here, so they must be added to PostValues first.
        tracker.LevelledValues.push_back(std::move(gains));
        ++level;
        exp -= maxExp;
    }
    tracker.Level = level;
    tracker.Exp = static_cast<int>(exp);
    tracker.Id = unit.Id;
    return tracker;
}

// Makes a tracker for each adventurer of a successful quest who gains at least one level, in the
// order of the quests and their parties. Adventurers no longer in the roster are passed over.
std::vector<LevelledUnitTracker> QuestCompleteChecker::SetupUnitTracker(const std::vector<QuestData>& finished,
                                                                        const RecordList<UnitData>& roster) {
    std::vector<LevelledUnitTracker> trackers;
    for (const QuestData& quest : finished) {
        if (!quest.IsSuccessful) continue;
        for (const std::string& id : quest.GetUnitIds()) {
            const auto unit = FindUnit(roster, id);
            if (!unit) continue;
            // The same test as the loop in GenerateLevelledUnitTracker, so a tracker made here
            // holds at least one level-up. Reaching the maximum exactly is enough.
            if (static_cast<long long>(unit->Experience) + quest.RewardExp >= RosterQueries::GetMaxExpAtLevel(unit->Level)) {
                trackers.push_back(GenerateLevelledUnitTracker(*unit, quest));
            }
        }
    }
    return trackers;
}

// The result is added to motivation, so a negative value is a cost. Strong replaces the cost by
// difficulty with a fixed one, and the other traits add their own amounts on top. With no traits a
// quest of difficulty 2 gives -2, whether it succeeded or failed.
int QuestCompleteChecker::MotivationChange(const UnitData& unit, const QuestData& quest) {
    int change = Has(unit, Trait::Strong) ? -Rules().TRAIT_STRONG_QUEST_COST : -quest.Difficulty;
    if (Has(unit, Trait::Weak)) change += Rules().TRAIT_WEAK_MOTIVATION;
    if (Has(unit, Trait::Coward) && quest.Difficulty > 1) change += Rules().TRAIT_COWARD_MOTIVATION;
    if (Has(unit, Trait::Impatient) && quest.Time > 1) change += Rules().TRAIT_IMPATIENT_MOTIVATION;
    if (Has(unit, Trait::Defeated)) change += Rules().TRAIT_DEFEATED_MOTIVATION;
    return change;
}

// Rewards are added on top of what the save already holds, so a tracker must be applied once.
// Experience is saved before motivation, and the motivation pass looks each unit up again instead
// of using the earlier copy.
void QuestCompleteChecker::ApplyResults(const QuestCompleteTracker& tracker) {
    // Experience and levels.
    for (const QuestData& quest : tracker.CompletedQuest) {
        if (!quest.IsSuccessful) continue;
        for (const std::string& id : quest.GetUnitIds()) {
            auto unit = FindUnit(*LoadUtility::GetUnitsView(), id);
            if (!unit) continue;
            // The level-ups already drawn for the viewing are used as they stand, so the player
            // receives the gains that the tracker holds.
            auto levelled = tracker.GetLevelledUnitTrackerForUnit(id);
            if (!levelled && static_cast<long long>(unit->Experience) + quest.RewardExp >= RosterQueries::GetMaxExpAtLevel(unit->Level)) {
                // A saved viewing that lost this adventurer's level-ups: they are worked out
                // now, so experience never passes the level's maximum.
                levelled = GenerateLevelledUnitTracker(*unit, quest);
            }
            if (levelled) {
                unit->Level = levelled->Level;
                unit->Experience = levelled->Exp;
                // Writes at most two affinities, and fewer when either list is shorter, so an
                // incomplete record is not read past its end.
                for (std::size_t i = 0; i < 2 && i < unit->Affinities.size() && i < levelled->PostValues.size(); ++i) {
                    unit->Affinities[i].Value = levelled->PostValues[i];
                }
            } else {
                unit->Experience += quest.RewardExp;
            }
            // The unit is a copy, so without this call its new level, experience and affinities
            // would be lost.
            SaveUtility::UpdateUnitFromSave(*unit);
        }
    }

    // Motivation, for every quest that came home.
    for (const QuestData& quest : tracker.CompletedQuest) {
        for (const std::string& id : quest.GetUnitIds()) {
            const auto unit = FindUnit(*LoadUtility::GetUnitsView(), id);
            if (!unit) continue;
            if (const int change = MotivationChange(*unit, quest); change != 0) SaveUtility::AddMotivationToUnit(*unit, change);
        }
    }

    // Gold, in one payment.
    long long total = 0;
    for (const QuestData& quest : tracker.CompletedQuest) {
        if (quest.IsSuccessful) total += std::max(quest.RewardGold, 0);
    }
    // The sum is kept in long long and capped at the largest int before it is narrowed, so a huge
    // total cannot turn negative.
    const int gold = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    if (gold != 0) Header::AddToGold(gold, false, "");
    // A save without a day-end record starts from a default one. The gold is added to the amount
    // already there, which keeps earlier quest payments of the same record.
    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    dayEnd.QuestRewardGold = GoldSum(dayEnd.QuestRewardGold, gold);
    SaveUtility::SaveDayEndData(dayEnd);

    // The run's count, achievements and objectives.
    SaveUtility::AddToRunTally(0, static_cast<int>(std::ranges::count_if(tracker.CompletedQuest, &QuestData::IsSuccessful)));
    // One quest can count towards several achievements: a success with difficulty 3, Time 4 and a
    // 25 percent chance adds to all four success entries. Time 3 is not long enough for the third,
    // and a chance of 30 is too high for the last.
    for (const QuestData& quest : tracker.CompletedQuest) {
        if (quest.IsSuccessful) {
            SaveUtility::AddValueToAchievementData(Achievement::QuestSucceeded, 1);
            if (quest.Difficulty == 3) SaveUtility::AddValueToAchievementData(Achievement::DifficultQuestCompleted, 1);
            if (quest.Time > 3) SaveUtility::AddValueToAchievementData(Achievement::LongQuestSucceeded, 1);
            if (quest.SuccessChance < 30) SaveUtility::AddValueToAchievementData(Achievement::ClearQuestLowSuccessRate, 1);
            Objective::UpdateProgress(ObjectiveType::QuestSuccess, 1);
        } else {
            SaveUtility::AddValueToAchievementData(Achievement::QuestFailed, 1);
        }
    }
}

std::string QuestCompleteChecker::GetRandomString(int length) {
    // The drum roll's letters are for the eye only: they come from the screen's own sequence,
    // so how long the player watches does not change the game's draws.
    std::string letters;
    for (int i = 0; i < length; ++i) {
        // A linear congruential step, which relies on unsigned arithmetic wrapping around on
        // overflow.
        letters_ = letters_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The letter is taken from the high bits because the low bits of such a sequence repeat
        // after short cycles.
        letters += static_cast<char>('A' + static_cast<int>((letters_ >> 33) % 26));
    }
    return letters;
}
