#include "app/StateInvariants.h"

#include <algorithm>
#include <exception>
#include <set>
#include <variant>

#include "core/LoadUtility.h"
#include "core/StoredText.h"
#include "day/DayEndData.h"
#include "quests/QuestData.h"
#include "progression/Achievement.h"
#include "progression/NGPStoreItem.h"
#include "units/UnitData.h"
#include "units/UtilGeneral.h"

namespace {
constexpr int MAX_MOTIVATION = 5;
} // namespace

std::vector<std::string> StateInvariantFaults(const GameData& state) {
    std::vector<std::string> faults;
    if (state.gold < 0) faults.push_back("gold is below 0: " + std::to_string(state.gold));

    std::vector<UnitData> roster;
    std::optional<std::vector<PaperDecision>> deck;
    std::vector<QuestData> questing;
    try {
        roster = ReadStoredList<UnitData>(state.units);
        deck = ReadStoredPaperDecisions(state.paperDecisionData);
        ReadStoredRecord<DayEndData>(state.dayEndData);
        questing = ReadStoredList<QuestData>(state.questsInProgress);
    } catch (const std::exception& error) {
        faults.push_back(std::string("a stored record cannot be read: ") + error.what());
        return faults;
    }

    if (static_cast<int>(roster.size()) > state.unitCapacity) {
        faults.push_back(std::to_string(roster.size()) + " adventurers on a roster of " +
                         std::to_string(state.unitCapacity) + " places");
    }
    std::set<std::string> ids;
    for (const UnitData& unit : roster) {
        if (unit.Motivation < 0 || unit.Motivation > MAX_MOTIVATION) {
            faults.push_back(unit.Id + " has motivation " + std::to_string(unit.Motivation));
        }
        if (!ids.insert(unit.Id).second) faults.push_back(unit.Id + " is on the roster twice");
    }
    std::set<std::string> away;
    for (const QuestData& quest : questing) {
        for (const std::string& id : quest.GetUnitIds()) {
            if (!away.insert(id).second) faults.push_back(id + " is on two quests at once");
            if (!ids.contains(id)) faults.push_back(id + " is on the quest \"" + quest.JobName + "\" but not on the roster");
        }
    }
    if (deck) {
        for (const PaperDecision& card : *deck) {
            if (const auto* resume = std::get_if<ResumeData>(&card); resume && ids.contains(resume->UnitData.Id)) {
                faults.push_back("the hired applicant " + resume->UnitData.Id + " is still in the deck");
            }
        }
    }
    return faults;
}

std::vector<std::string> RunResetFaults(const GameData& ended, const GameData& next) {
    std::vector<std::string> faults;
    std::vector<AchievementData> before;
    std::vector<AchievementData> after;
    std::vector<UnitData> roster;
    std::vector<NGPStoreItem> perks;
    try {
        before = ReadStoredList<AchievementData>(ended.achievementData);
        after = ReadStoredList<AchievementData>(next.achievementData);
        roster = ReadStoredList<UnitData>(next.units);
        perks = ReadStoredRecord<std::vector<NGPStoreItem>>(next.ngpBoughtItems).value_or(std::vector<NGPStoreItem>{});
    } catch (const std::exception& error) {
        faults.push_back(std::string("a stored record cannot be read: ") + error.what());
        return faults;
    }
    for (const auto& old : before) {
        const auto found = std::ranges::find(after, old.Achievement, &AchievementData::Achievement);
        const std::string name = GetAchievementEnumName(old.Achievement);
        if (found == after.end()) {
            faults.push_back("the achievement " + name + " was lost in the run reset");
        } else if (found->Progress < old.Progress || (old.IsComplete && !found->IsComplete)) {
            faults.push_back("the achievement " + name + " fell from " + std::to_string(old.Progress) + " to " +
                             std::to_string(found->Progress) + " in the run reset");
        }
    }

    std::vector<UnitData> starters;
    int capacity = GameData::STARTING_UNIT_CAPACITY;
    for (const NGPStoreItem perk : perks) {
        if (auto starter = UtilGeneral::GetStarterUnit(perk)) starters.push_back(*starter);
        if (perk == NGPStoreItem::UnitSlot3) capacity += 3;
        if (perk == NGPStoreItem::UnitSlot6) capacity += 6;
        if (perk == NGPStoreItem::UnitSlot9) capacity += 7;
    }
    if (starters.size() == UtilGeneral::MAX_STARTERS) capacity += 1;
    for (const UnitData& unit : roster) {
        if (std::ranges::find(starters, unit) == starters.end()) {
            faults.push_back("the new run's roster holds " + unit.Id + ", who is no starter bought");
        }
    }
    if (roster.size() != starters.size()) {
        faults.push_back("the new run's roster holds " + std::to_string(roster.size()) + " adventurers for " +
                         std::to_string(starters.size()) + " starters bought");
    }
    if (next.unitCapacity != capacity) {
        faults.push_back("the new run has " + std::to_string(next.unitCapacity) + " roster places where its perks give " +
                         std::to_string(capacity));
    }
    if (next.newGamePlusStore) faults.push_back("the new run still waits for the store");
    if (next.gameOverChanceUsed) faults.push_back("the new run starts without its second chance");
    return faults;
}
