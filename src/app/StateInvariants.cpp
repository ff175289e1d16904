/*
 * Checks a game state against the rules it must keep and returns each breach found as a sentence,
 * so an empty list means that these checks passed. One check looks at a single state's gold,
 * roster, quests and deck, another at its roster places and guild progress, and a third compares
 * the state a run ended in with the one the next run starts from. The states are only read. The
 * check of roster places also needs the surplus that PlacesBeyondTheGuild worked out from an
 * earlier state, and both go through GuildPlaces, so they must run under the same Rules() figures.
 */
#include "app/StateInvariants.h"

#include <algorithm>
#include <exception>
#include <set>
#include <variant>

#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "day/DayCycle.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"
#include "records/QuestData.h"
#include "records/RuleSettings.h"
#include "records/UnitData.h"

namespace {
constexpr int MIN_MOTIVATION = 1;
constexpr int MAX_MOTIVATION = 5;
} // namespace

std::vector<std::string> StateInvariantFaults(const GameData& state) {
    std::vector<std::string> faults;
    if (state.gold < 0) faults.push_back("gold is below 0: " + std::to_string(state.gold));

    const RecordList<UnitData>& roster = state.units;
    const std::optional<RecordList<PaperDecision>>& deck = state.paperDecisionData;
    const RecordList<QuestData>& questing = state.questsInProgress;

    // A full roster passes; only one adventurer more than the places is a fault.
    if (static_cast<int>(roster.size()) > state.unitCapacity) {
        faults.push_back(std::to_string(roster.size()) + " adventurers on a roster of " +
                         std::to_string(state.unitCapacity) + " places");
    }
    // Filled by the roster loop and then read by the quest and deck checks, so that loop has to
    // come first.
    std::set<std::string> ids;
    for (const UnitData& unit : roster) {
        if (unit.Motivation < MIN_MOTIVATION || unit.Motivation > MAX_MOTIVATION) {
            faults.push_back(unit.Id + " has motivation " + std::to_string(unit.Motivation));
        }
        // insert gives false in `second` when the id is already in the set, so each further copy
        // is reported.
        if (!ids.insert(unit.Id).second) faults.push_back(unit.Id + " is on the roster twice");
        // Reaching the maximum is already a fault: were it 100 for the level, 99 would pass and
        // 100 would be reported.
        if (unit.Experience >= RosterQueries::GetMaxExpAtLevel(unit.Level)) {
            faults.push_back(unit.Id + " has experience " + std::to_string(unit.Experience) + " at level " +
                             std::to_string(unit.Level) + ", the level's maximum or more");
        }
    }
    // One set for all the quests together, so that an id met again in a later quest shows up.
    std::set<std::string> away;
    for (const QuestData& quest : questing) {
        for (const std::string& id : quest.GetUnitIds()) {
            if (!away.insert(id).second) faults.push_back(id + " is on two quests at once");
            if (!ids.contains(id)) faults.push_back(id + " is on the quest \"" + quest.JobName + "\" but not on the roster");
        }
    }
    // A state without a deck passes. Cards that hold no resume give a null pointer and are
    // skipped.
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
    // Asks only whether a perk is present, so one listed twice still counts once.
    const auto has = [&](NGPStoreItem item) { return std::find(perks.begin(), perks.end(), item) != perks.end(); };
    int slots = 0;
    if (has(NGPStoreItem::UnitSlot3)) slots += Rules().PERK_UNIT_SLOT_3;
    if (has(NGPStoreItem::UnitSlot6)) slots += Rules().PERK_UNIT_SLOT_6;
    if (has(NGPStoreItem::UnitSlot9)) slots += Rules().PERK_UNIT_SLOT_9;
    // This one place needs all four perks together; three of them give nothing. The slot perks
    // above add up independently of each other.
    if (has(NGPStoreItem::UnitWarrior) && has(NGPStoreItem::UnitArcher) && has(NGPStoreItem::UnitMage) &&
        has(NGPStoreItem::UnitRogue)) {
        slots += 1;
    }
    return slots;
}

// The roster places the guild's level, its bought places and its perks give.
int GuildPlaces(int level, const GameData& state, const std::vector<NGPStoreItem>& perks) {
    // Level 1 adds nothing: level 4 with 2 bought places and no perks gives the starting capacity
    // plus 3 plus 2.
    return Rules().STARTING_UNIT_CAPACITY + (level - 1) + state.unitSlotsBought + PerkSlots(perks);
}
} // namespace

// The part of the capacity that GuildPlaces can't account for: 12 places where it gives 10 make 2,
// and fewer places than it gives make a negative number. GuildInvariantFaults adds this to its own
// sum, so a surplus that was there from the beginning isn't reported. A state without a guild
// counts as level 1.
int PlacesBeyondTheGuild(const GameData& state) {
    const auto perks = state.ngpBoughtItems.value_or(std::vector<NGPStoreItem>{});
    return state.unitCapacity - GuildPlaces(state.guildData ? state.guildData->Level : 1, state, perks);
}

std::vector<std::string> GuildInvariantFaults(const GameData& state, int placesBeyondTheGuild) {
    std::vector<std::string> faults;
    const std::optional<GuildData>& guild = state.guildData;
    const auto perks = state.ngpBoughtItems.value_or(std::vector<NGPStoreItem>{});
    const int level = guild ? guild->Level : 1;
    if (guild) {
        if (level < 1 || level > 100) faults.push_back("the guild is at level " + std::to_string(level));
        const int count = static_cast<int>(guild->ObjectiveInfos.size());
        // An index equal to the count is allowed: with 3 objectives, 0 to 3 pass.
        if (guild->CurrentObjectiveIndex < 0 || guild->CurrentObjectiveIndex > count) {
            faults.push_back("the objective index " + std::to_string(guild->CurrentObjectiveIndex) + " is outside 0 .. " +
                             std::to_string(count));
        }
    }
    // The capacity must match exactly, so a place too many is a fault as much as one too few.
    const int expected = GuildPlaces(level, state, perks) + placesBeyondTheGuild;
    if (state.unitCapacity != expected) {
        faults.push_back("a roster of " + std::to_string(state.unitCapacity) + " places where level " +
                         std::to_string(level) + ", " + std::to_string(state.unitSlotsBought) + " bought places" +
                         (placesBeyondTheGuild != 0 ? ", " + std::to_string(placesBeyondTheGuild) + " places it began with" : "") +
                         " and the perks make " + std::to_string(expected));
    }
    return faults;
}

std::vector<std::string> RunResetFaults(const GameData& ended, const GameData& next) {
    std::vector<std::string> faults;
    const RecordList<AchievementData>& before = ended.achievementData;
    const RecordList<AchievementData>& after = next.achievementData;
    const RecordList<UnitData>& roster = next.units;
    const auto perks = next.ngpBoughtItems.value_or(std::vector<NGPStoreItem>{});
    // Goes through the ended run's achievements only, so one that is new in the next run is no
    // fault. Progress may stay or grow, but a completed achievement must remain complete even if
    // its progress is unchanged.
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

    // Perks for which GetStarterUnit gives nothing add no starter, so this list can be shorter
    // than the perks.
    std::vector<UnitData> starters;
    for (const NGPStoreItem perk : perks) {
        if (auto starter = DayCycle::GetStarterUnit(perk)) starters.push_back(*starter);
    }
    // No level or bought places are counted here: a new run is held to the starting capacity and
    // its perks alone.
    const int capacity = Rules().STARTING_UNIT_CAPACITY + PerkSlots(perks);
    for (const UnitData& unit : roster) {
        if (std::ranges::find(starters, unit) == starters.end()) {
            faults.push_back("the new run's roster holds " + unit.Id + ", who is no starter bought");
        }
    }
    // The loop above can't see a starter who is absent: with 3 bought and 2 on the roster, both
    // pass there and only the count tells.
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
