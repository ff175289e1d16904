/*
 * Checks a stored game state for contradictions and returns one line of text per fault found,
 * leaving the state itself unchanged. Both public functions work in the same two steps: they
 * decode the stored records under one try block, then compare the decoded values with each other
 * and with the plain fields. A record that throws while being read ends that function at once,
 * since comparisons against half-read data would only produce misleading faults. After a
 * successful read the checks run on past a fault, so one call can report several.
 */
#include "app/StateInvariants.h"

#include <algorithm>
#include <exception>
#include <set>
#include <variant>

#include "core/LoadUtility.h"
#include "core/StoredText.h"
#include "day/DayEndData.h"
#include "progression/GuildData.h"
#include "progression/NGPStoreItem.h"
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
        // The result is dropped on purpose: the record is read only so that unreadable text throws
        // and is reported below.
        ReadStoredRecord<DayEndData>(state.dayEndData);
        questing = ReadStoredList<QuestData>(state.questsInProgress);
    } catch (const std::exception& error) {
        faults.push_back(std::string("a stored record cannot be read: ") + error.what());
        return faults;
    }

    // The size is cast to int so that the comparison is signed; a negative capacity would
    // otherwise turn into a huge unsigned number and pass.
    if (static_cast<int>(roster.size()) > state.unitCapacity) {
        faults.push_back(std::to_string(roster.size()) + " adventurers on a roster of " +
                         std::to_string(state.unitCapacity) + " places");
    }
    // Filled completely by this loop before the quest and deck checks look adventurers up in it.
    std::set<std::string> ids;
    for (const UnitData& unit : roster) {
        if (unit.Motivation < 0 || unit.Motivation > MAX_MOTIVATION) {
            faults.push_back(unit.Id + " has motivation " + std::to_string(unit.Motivation));
        }
        if (!ids.insert(unit.Id).second) faults.push_back(unit.Id + " is on the roster twice");
    }
    // Shared by all quests, so an id met a second time is caught whichever quest it was first seen
    // on. One id can give two faults here: away twice and missing from the roster.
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

namespace {
// The roster places the store's perks add at the start of a run.
int PerkSlots(const std::vector<NGPStoreItem>& perks) {
    // Asks only whether a perk is present, so a perk listed twice still counts once.
    const auto has = [&](NGPStoreItem item) { return std::find(perks.begin(), perks.end(), item) != perks.end(); };
    int slots = 0;
    if (has(NGPStoreItem::UnitSlot3)) slots += 3;
    if (has(NGPStoreItem::UnitSlot6)) slots += 6;
    if (has(NGPStoreItem::UnitSlot9)) slots += 7;
    if (has(NGPStoreItem::UnitWarrior) && has(NGPStoreItem::UnitArcher) && has(NGPStoreItem::UnitMage) &&
        has(NGPStoreItem::UnitRogue)) {
        slots += 1;
    }
    return slots;
}
} // namespace

std::vector<std::string> GuildInvariantFaults(const GameData& state) {
    std::vector<std::string> faults;
    std::optional<GuildData> guild;
    std::vector<NGPStoreItem> perks;
    try {
        guild = ReadStoredRecord<GuildData>(state.guildData);
        perks = ReadStoredRecord<std::vector<NGPStoreItem>>(state.ngpBoughtItems).value_or(std::vector<NGPStoreItem>{});
    } catch (const std::exception& error) {
        faults.push_back(std::string("the guild or the perks cannot be read: ") + error.what());
        return faults;
    }
    // Without a guild the level is 1, which makes the level term of the capacity sum 0.
    const int level = guild ? guild->Level : 1;
    if (guild) {
        if (level < 1 || level > 100) faults.push_back("the guild is at level " + std::to_string(level));
        const int count = static_cast<int>(guild->ObjectiveInfos.size());
        // An index equal to the count is allowed: with 3 objectives, 0 to 3 pass and 4 is a fault.
        if (guild->CurrentObjectiveIndex < 0 || guild->CurrentObjectiveIndex > count) {
            faults.push_back("the objective index " + std::to_string(guild->CurrentObjectiveIndex) + " is outside 0 .. " +
                             std::to_string(count));
        }
    }
    // For example, level 4 with 2 bought places, UnitSlot3 and the four class perks gives the
    // starting capacity + 3 + 2 + (3 + 1), so 9 places above the start.
    const int expected = GameData::STARTING_UNIT_CAPACITY + (level - 1) + state.unitSlotsBought + PerkSlots(perks);
    if (state.unitCapacity != expected) {
        faults.push_back("a roster of " + std::to_string(state.unitCapacity) + " places where level " +
                         std::to_string(level) + ", " + std::to_string(state.unitSlotsBought) +
                         " bought places and the perks make " + std::to_string(expected));
    }
    return faults;
}
