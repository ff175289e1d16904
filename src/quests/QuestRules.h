#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "records/NGPStoreItem.h"
#include "records/QuestData.h"
#include "records/UnitData.h"

// What a party makes of a quest, as the quest card shows it.
struct QuestPartyEvaluation {
    // 0 ... 100.
    int SuccessChance = 0;
    // Days the party's traits add to (positive) or take from (negative) the quest.
    int TimeModifier = 0;
    // One line per duration effect, each ending in "\n".
    std::string DurationHint;
    // One line per success effect, each ending in "\n".
    std::string SuccessHint;
};

// The rules of a quest card: how likely a party is to succeed, how long it takes and what it
// earns. They read only the quest, the party and the perks owned, so they run without a screen.
// The party is the assigned adventurers in slot order, empty slots left out.
class QuestRules {
public:
    // An adventurer with motivation 2 or less is poorly motivated: Sleepy, HardWorker and Clumsy
    // wake up then.
    static constexpr int LOW_MOTIVATION = 2;

    // Success chance, duration change and their explanation lines. An empty party has no chance,
    // no lines and no duration change.
    static QuestPartyEvaluation EvaluateParty(const QuestData& quest, const std::vector<UnitData>& party,
                                              const std::vector<NGPStoreItem>& perksOwned);
    // The same with the perks bought for this run.
    static QuestPartyEvaluation EvaluateParty(const QuestData& quest, const std::vector<UnitData>& party);

    // Number of requirements: each element asked for and each class asked for counts one.
    static int GetRequirementCount(const QuestData& quest);
    // What each met requirement adds: 100 / count in single precision, rounded up
    // (3 requirements give 34); 0 for a quest without requirements.
    static int GetRequirementShare(int requirementCount);
    static bool IsClassRequired(const QuestData& quest, UnitClass unitClass);
    static int GetRequiredStat(const QuestData& quest, AffinityType type);
    static bool PartyHasClass(const std::vector<UnitData>& party, UnitClass unitClass);
    // The party's total strength in one element.
    static int GetPartyStat(const std::vector<UnitData>& party, AffinityType type);
    // How much of the element the party still lacks (requirement - party total; 0 or below when met).
    static int GetStatRemainder(const QuestData& quest, const std::vector<UnitData>& party, AffinityType type);
    // Change of the success chance a motivation level brings: 1 costs 5, 3 to 5 add 5.
    static int GetMotivationChance(int motivation);

    // The quest's days with the party: never below 1.
    static int GetAdjustedTime(int time, int timeModifier);
    // "3 Days", "1 Day".
    static std::string GetDurationText(int days);
    // "Success Chance 85%".
    static std::string GetSuccessChanceText(int successChance);
    // "3 Traits Active (Click and hold here to view)" for a hint of three lines; "" for no lines.
    static std::string GetTraitCountText(const std::string& successHint);

    // The quest's gold with the party's gold traits. The factor grows and shrinks in single
    // precision and the product is truncated, so 100 gold with one Profitable adventurer gives 104.
    // Reads the quest's SuccessChance, Difficulty and Time as they stand.
    static int GetGoldWithUnitTraits(const QuestData& quest, const std::vector<UnitData>& party);
    // The same for the adventurers named in the quest's slots, as the roster holds them now.
    static int GetGoldWithUnitTraits(const QuestData& quest);
    static float GetGoldFactor(const QuestData& quest, const std::vector<UnitData>& party);

    // The filled slots in order.
    static std::vector<UnitData> GetParty(const std::array<std::optional<UnitData>, 4>& slots);
    // The roster records of the adventurers named in the quest's slots, in slot order.
    static std::vector<UnitData> GetPartyFromRoster(const QuestData& quest);
};
