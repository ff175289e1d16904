#include "app/StateInvariants.h"

#include <algorithm>
#include <exception>
#include <set>
#include <variant>

#include "core/LoadUtility.h"
#include "core/StoredText.h"
#include "day/DayEndData.h"
#include "quests/QuestData.h"
#include "units/UnitData.h"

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
