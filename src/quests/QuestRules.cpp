/*
 * Works out a party's chance on a quest, the days it adds or saves and the gold it brings.
 * EvaluateParty sets the order: duration traits give the days, the days decide which success
 * traits apply, and requirements, motivation, perks and traits are summed and limited to 0 ...
 * 100. Only a final chance of 100 brings the Confident trait in. Gold is calculated separately and
 * reads the chance stored in the quest, so that must be set beforehand. The shorter overloads
 * fetch the bought perks or the roster's party themselves.
 */
#include "quests/QuestRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "records/RuleSettings.h"
#include "units/MotivationImageClickDetection.h"

namespace {

bool Owns(const std::vector<NGPStoreItem>& perksOwned, NGPStoreItem perk) {
    return std::find(perksOwned.begin(), perksOwned.end(), perk) != perksOwned.end();
}

bool IsLowMotivation(const UnitData& unit) { return unit.Motivation <= QuestRules::LOW_MOTIVATION; }

// The closing newline matters: GetTraitCountText counts the lines of a hint by it.
std::string Named(const std::string& line, const UnitData& unit) { return line + " (" + unit.Name + ")\n"; }

// A change as the hints show it: "+10", "-1".
std::string Signed(int change) { return (change >= 0 ? "+" : "") + std::to_string(change); }

// Days the party's traits add or take before the chance is known (Confident comes after).
int ApplyDurationTraits(const QuestData& quest, const std::vector<UnitData>& party, std::string& durationHint) {
    // Summed over the members with no lower bound: if Fast were -1 day, two Fast members would
    // give -2 and two hint lines. GetAdjustedTime is what keeps a quest at 1 day or more.
    int timeModifier = 0;
    for (const UnitData& unit : party) {
        for (Trait trait : unit.Traits) {
            switch (trait) {
                case Trait::Fast:
                    timeModifier += Rules().TRAIT_FAST_DAYS;
                    durationHint += Named("Fast " + Signed(Rules().TRAIT_FAST_DAYS) + " Day", unit);
                    break;
                case Trait::Slow:
                    timeModifier += Rules().TRAIT_SLOW_DAYS;
                    durationHint += Named("Slow " + Signed(Rules().TRAIT_SLOW_DAYS) + " Day", unit);
                    break;
                case Trait::Sleepy:
                    if (IsLowMotivation(unit)) {
                        timeModifier += Rules().TRAIT_SLEEPY_DAYS;
                        durationHint += Named("Sleepy " + Signed(Rules().TRAIT_SLEEPY_DAYS) + " Day", unit);
                    }
                    break;
                case Trait::Cautious:
                    if (quest.Difficulty == 3) {
                        timeModifier += Rules().TRAIT_CAUTIOUS_DAYS;
                        durationHint += Named("Cautious " + Signed(Rules().TRAIT_CAUTIOUS_DAYS) + " Day", unit);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    return timeModifier;
}

// Requirements met: each adds its share, and meeting all of them adds a bonus.
int GetRequirementChance(const QuestData& quest, const std::vector<UnitData>& party) {
    // Shares are rounded up so that meeting everything reaches 100: 3 requirements at 34 give 102,
    // while 2 of the 3 give 68.
    const int share = QuestRules::GetRequirementShare(QuestRules::GetRequirementCount(quest));
    int chance = 0;
    for (AffinityType type : {AffinityType::Earth, AffinityType::Fire, AffinityType::Water}) {
        // An element not asked for has a requirement of 0, which a party without that element
        // would meet too. The first test keeps it from adding a share.
        const int required = QuestRules::GetRequiredStat(quest, type);
        if (required > 0 && QuestRules::GetPartyStat(party, type) >= required) chance += share;
    }
    for (UnitClass unitClass : {UnitClass::Warrior, UnitClass::Archer, UnitClass::Mage, UnitClass::Rogue}) {
        if (QuestRules::IsClassRequired(quest, unitClass) && QuestRules::PartyHasClass(party, unitClass)) {
            chance += share;
        }
    }
    // With up to 7 requirements, a single unmet one leaves the sum below 100 (6 of 7 at 15 make
    // 90), so reaching 100 means all are met. A quest without requirements has a share of 0 and
    // gets no bonus.
    if (chance >= 100) chance += Rules().QUEST_ALL_REQUIREMENTS_BONUS;
    return chance;
}

// What the party's members think of each other, how they face the quest, and how they work
// together. Effective time is the quest's days after the duration traits (no lower bound).
int ApplySuccessTraits(const QuestData& quest, const std::vector<UnitData>& party, int effectiveTime,
                       std::string& successHint) {
    // Asked of the whole party, the trait's bearer included: an Archer with ArcherFriendly or
    // ArcherHater meets the condition without a second Archer.
    const bool hasArcher = QuestRules::PartyHasClass(party, UnitClass::Archer);
    const bool hasWarrior = QuestRules::PartyHasClass(party, UnitClass::Warrior);
    const bool hasMage = QuestRules::PartyHasClass(party, UnitClass::Mage);
    const bool hasRogue = QuestRules::PartyHasClass(party, UnitClass::Rogue);
    const bool difficult = quest.Difficulty >= 2;
    // Judged by the days after the duration traits: a 1-day quest stretched by a day counts as
    // long, a 2-day quest cut by one does not.
    const bool longQuest = effectiveTime >= 2;

    int chance = 0;
    bool hasLoneWolf = false;
    bool hasVulnerable = false;
    int teamPlayers = 0;
    int unfriendly = 0;
    // Changes the sum and writes the line together, so the hint matches what was added. The inner
    // brackets build a string first; adding the name and a literal directly would add two
    // character pointers, which does not compile.
    auto add = [&](bool applies, int change, const char* name, const UnitData& unit) {
        if (!applies) return;
        chance += change;
        successHint += Named(name + (" " + Signed(change)) + "%", unit);
    };
    for (const UnitData& unit : party) {
        for (Trait trait : unit.Traits) {
            switch (trait) {
                case Trait::Specialist:
                    add(QuestRules::IsClassRequired(quest, unit.Class), Rules().TRAIT_SPECIALIST_SUCCESS, "Specialist", unit);
                    break;
                case Trait::ArcherFriendly: add(hasArcher, Rules().TRAIT_CLASS_LOVER_SUCCESS, "Archer Friendly", unit); break;
                case Trait::WarriorFriendly: add(hasWarrior, Rules().TRAIT_CLASS_LOVER_SUCCESS, "Warrior Friendly", unit); break;
                case Trait::MageFriendly: add(hasMage, Rules().TRAIT_CLASS_LOVER_SUCCESS, "Mage Friendly", unit); break;
                case Trait::RogueFriendly: add(hasRogue, Rules().TRAIT_CLASS_LOVER_SUCCESS, "Rogue Friendly", unit); break;
                case Trait::Strategist: add(true, Rules().TRAIT_STRATEGIST_SUCCESS, "Strategist", unit); break;
                case Trait::Fearless: add(difficult, Rules().TRAIT_FEARLESS_SUCCESS, "Fearless", unit); break;
                case Trait::Focused: add(longQuest, Rules().TRAIT_FOCUSED_SUCCESS, "Focused", unit); break;
                case Trait::ArcherHater: add(hasArcher, Rules().TRAIT_CLASS_HATER_SUCCESS, "Archer Hater", unit); break;
                case Trait::WarriorHater: add(hasWarrior, Rules().TRAIT_CLASS_HATER_SUCCESS, "Warrior Hater", unit); break;
                case Trait::MageHater: add(hasMage, Rules().TRAIT_CLASS_HATER_SUCCESS, "Mage Hater", unit); break;
                case Trait::RogueHater: add(hasRogue, Rules().TRAIT_CLASS_HATER_SUCCESS, "Rogue Hater", unit); break;
                case Trait::Reckless: add(true, Rules().TRAIT_RECKLESS_SUCCESS, "Reckless", unit); break;
                // A fragile adventurer is the over-confident one on a hard quest; the card says so.
                case Trait::Fragile: add(difficult, Rules().TRAIT_FRAGILE_SUCCESS, "Overconfident", unit); break;
                case Trait::Distracted: add(longQuest, Rules().TRAIT_DISTRACTED_SUCCESS, "Distracted", unit); break;
                // Traits that depend on the party's size are only noted here. LoneWolf and
                // Vulnerable matter for a party of one, so a flag is enough; TeamPlayer and
                // Unfriendly count once per bearer.
                case Trait::LoneWolf: hasLoneWolf = true; break;
                case Trait::TeamPlayer: ++teamPlayers; break;
                case Trait::Unfriendly: ++unfriendly; break;
                case Trait::Vulnerable: hasVulnerable = true; break;
                default: break;
            }
        }
    }

    // How the party's size suits its members, after all the members' own lines.
    const bool alone = party.size() == 1;
    if (hasLoneWolf && alone) {
        chance += Rules().TRAIT_LONE_WOLF_SUCCESS;
        successHint += "Lone Wolf " + Signed(Rules().TRAIT_LONE_WOLF_SUCCESS) + "%\n";
    }
    if (teamPlayers >= 1 && !alone) {
        // Grows with the number of bearers but writes one line, so two Team Players are a single
        // line to GetTraitCountText.
        chance += Rules().TRAIT_TEAM_PLAYER_SUCCESS * teamPlayers;
        successHint += "Team Player " + Signed(Rules().TRAIT_TEAM_PLAYER_SUCCESS * teamPlayers) + "%\n";
    }
    if (unfriendly >= 1 && !alone) {
        chance += Rules().TRAIT_UNFRIENDLY_SUCCESS * unfriendly;
        successHint += "Unfriendly " + Signed(Rules().TRAIT_UNFRIENDLY_SUCCESS * unfriendly) + "%\n";
    }
    if (hasVulnerable && alone) {
        chance += Rules().TRAIT_VULNERABLE_SUCCESS;
        successHint += "Vulnerable " + Signed(Rules().TRAIT_VULNERABLE_SUCCESS) + "%\n";
    }
    return chance;
}

// Truncation toward zero that cannot overflow.
int TruncateToInt(float value) {
    // Casting a float outside the int range is undefined in C++, so both ends are handled before
    // the cast. The negated test also catches NaN, which gives 0. The upper test uses 2147483648
    // because a float cannot hold 2147483647. Thus 104.9 gives 104, -3.7 gives -3 and 3000000000
    // gives 2147483647.
    if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    }
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace

QuestPartyEvaluation QuestRules::EvaluateParty(const QuestData& quest, const std::vector<UnitData>& party,
                                               const std::vector<NGPStoreItem>& perksOwned) {
    QuestPartyEvaluation result;
    if (party.empty()) return result;

    // Must run before ApplySuccessTraits, which needs the resulting days for Focused and
    // Distracted.
    result.TimeModifier = ApplyDurationTraits(quest, party, result.DurationHint);
    const int effectiveTime = quest.Time + result.TimeModifier;

    int chance = GetRequirementChance(quest, party);
    // Motivation and perks, like the requirements, change the chance without a line in
    // SuccessHint. A player owning both perks gets both.
    for (const UnitData& unit : party) chance += GetMotivationChance(unit.Motivation);
    if (Owns(perksOwned, NGPStoreItem::QuestSuccess5)) chance += Rules().PERK_QUEST_SUCCESS_5;
    if (Owns(perksOwned, NGPStoreItem::QuestSuccess10)) chance += Rules().PERK_QUEST_SUCCESS_10;
    chance += ApplySuccessTraits(quest, party, effectiveTime, result.SuccessHint);
    // Limited only once everything is added, so a surplus can absorb a penalty: 112 - 10 still
    // gives 100, where an earlier limit would leave 90.
    result.SuccessChance = std::clamp(chance, 0, 100);

    // A sure thing goes faster with confident adventurers. The duration used for Focused and
    // Distracted above is not changed by this.
    if (result.SuccessChance == 100) {
        for (const UnitData& unit : party) {
            for (Trait trait : unit.Traits) {
                if (trait != Trait::Confident) continue;
                result.TimeModifier += Rules().TRAIT_CONFIDENT_DAYS;
                result.DurationHint += Named("Confident " + Signed(Rules().TRAIT_CONFIDENT_DAYS) + " Day", unit);
            }
        }
    }
    return result;
}

// When there is no list of bought items, the party is judged without perks.
QuestPartyEvaluation QuestRules::EvaluateParty(const QuestData& quest, const std::vector<UnitData>& party) {
    return EvaluateParty(quest, party, LoadUtility::GetNGPBoughtItems().value_or(std::vector<NGPStoreItem>{}));
}

int QuestRules::GetRequirementCount(const QuestData& quest) {
    // Comparisons and class flags add as 0 or 1, so asking for 12 Earth weighs the same as asking
    // for 1. This must cover the same requirements as GetRequirementChance, or the shares of a
    // fully met quest no longer fit 100.
    return (quest.ReqEarth > 0) + (quest.ReqFire > 0) + (quest.ReqWater > 0) + quest.ReqWarrior + quest.ReqArcher +
           quest.ReqMage + quest.ReqRogue;
}

int QuestRules::GetRequirementShare(int requirementCount) {
    if (requirementCount <= 0) return 0;
    return static_cast<int>(std::ceil(100.0f / static_cast<float>(requirementCount)));
}

// A class without a case counts as not required. A new one has to be added here, in
// GetRequirementCount and in the list GetRequirementChance goes through.
bool QuestRules::IsClassRequired(const QuestData& quest, UnitClass unitClass) {
    switch (unitClass) {
        case UnitClass::Warrior: return quest.ReqWarrior;
        case UnitClass::Archer: return quest.ReqArcher;
        case UnitClass::Mage: return quest.ReqMage;
        case UnitClass::Rogue: return quest.ReqRogue;
    }
    return false;
}

// A result of 0 means the element is not asked for; GetRequirementChance relies on that.
int QuestRules::GetRequiredStat(const QuestData& quest, AffinityType type) {
    switch (type) {
        case AffinityType::Earth: return quest.ReqEarth;
        case AffinityType::Fire: return quest.ReqFire;
        case AffinityType::Water: return quest.ReqWater;
    }
    return 0;
}

bool QuestRules::PartyHasClass(const std::vector<UnitData>& party, UnitClass unitClass) {
    return std::any_of(party.begin(), party.end(), [unitClass](const UnitData& unit) { return unit.Class == unitClass; });
}

// Summed in 64 bits and limited at the end, so a huge total stops at the int range and does not
// overflow.
int QuestRules::GetPartyStat(const std::vector<UnitData>& party, AffinityType type) {
    long long total = 0;
    for (const UnitData& unit : party) total += RosterQueries::GetUnitStat(unit, type);
    return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// With 8 asked for, a party total of 5 leaves 3 and a total of 10 gives -2. The subtraction is
// done in 64 bits because taking away a very negative total could overflow an int.
int QuestRules::GetStatRemainder(const QuestData& quest, const std::vector<UnitData>& party, AffinityType type) {
    const long long remainder = static_cast<long long>(GetRequiredStat(quest, type)) - GetPartyStat(party, type);
    return static_cast<int>(
        std::clamp<long long>(remainder, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int QuestRules::GetMotivationChance(int motivation) { return MotivationImageClickDetection::GetSuccessChange(motivation); }

// 2 days with a modifier of -3 come to -1 and are raised to 1.
int QuestRules::GetAdjustedTime(int time, int timeModifier) {
    const long long days = static_cast<long long>(time) + timeModifier;
    return static_cast<int>(std::clamp<long long>(days, 1, std::numeric_limits<int>::max()));
}

std::string QuestRules::GetDurationText(int days) { return std::to_string(days) + (days == 1 ? " Day" : " Days"); }

std::string QuestRules::GetSuccessChanceText(int successChance) {
    return "Success Chance " + std::to_string(successChance) + "%";
}

std::string QuestRules::GetTraitCountText(const std::string& successHint) {
    // Has to come first: back() on an empty string is undefined. Below, a last line that lacks its
    // newline is still counted.
    if (successHint.empty()) return "";
    auto lines = std::count(successHint.begin(), successHint.end(), '\n');
    if (successHint.back() != '\n') ++lines;
    return std::to_string(lines) + " Traits Active (Click and hold here to view)";
}

float QuestRules::GetGoldFactor(const QuestData& quest, const std::vector<UnitData>& party) {
    // The traits' shares are added, not multiplied: two of 0.1 give 1.2, not 1.21. Veteran and
    // HighSalary go by the stored quest.Time, without the party's modifier that Focused takes into
    // account.
    float factor = 1.0f;
    for (const UnitData& unit : party) {
        for (Trait trait : unit.Traits) {
            switch (trait) {
                case Trait::Profitable: factor += Rules().TRAIT_PROFITABLE_GOLD; break;
                // Applies only below a chance of 100, read from the quest as stored and not
                // evaluated afresh for this party.
                case Trait::Determined: if (quest.SuccessChance <= 99) factor += Rules().TRAIT_DETERMINED_GOLD; break;
                case Trait::Ambitious: if (quest.Difficulty >= 2) factor += Rules().TRAIT_AMBITIOUS_GOLD; break;
                case Trait::Veteran: if (quest.Time >= 2) factor += Rules().TRAIT_VETERAN_GOLD; break;
                case Trait::HardWorker: if (IsLowMotivation(unit)) factor += Rules().TRAIT_HARD_WORKER_GOLD; break;
                case Trait::Greedy: factor += Rules().TRAIT_GREEDY_GOLD; break;
                case Trait::Costly: if (quest.Difficulty >= 2) factor += Rules().TRAIT_COSTLY_GOLD; break;
                case Trait::HighSalary: if (quest.Time >= 2) factor += Rules().TRAIT_HIGH_SALARY_GOLD; break;
                case Trait::Clumsy: if (IsLowMotivation(unit)) factor += Rules().TRAIT_CLUMSY_GOLD; break;
                default: break;
            }
        }
    }
    return factor;
}

int QuestRules::GetGoldWithUnitTraits(const QuestData& quest, const std::vector<UnitData>& party) {
    const float factor = GetGoldFactor(quest, party);
    // The product stays in single precision, which holds whole numbers exactly up to 16777216.
    // Because the fraction is cut off, a switch to double or another order of adding can move the
    // result by one gold piece.
    return TruncateToInt(factor * static_cast<float>(quest.RewardGold));
}

int QuestRules::GetGoldWithUnitTraits(const QuestData& quest) {
    return GetGoldWithUnitTraits(quest, GetPartyFromRoster(quest));
}

// Gaps close up, so one adventurer in the third slot is still a party of one and counts as alone
// for LoneWolf and Vulnerable.
std::vector<UnitData> QuestRules::GetParty(const std::array<std::optional<UnitData>, 4>& slots) {
    std::vector<UnitData> party;
    for (const auto& slot : slots) {
        if (slot) party.push_back(*slot);
    }
    return party;
}

// For the gold, HardWorker and Clumsy therefore go by the motivation in the roster at the time of
// the call, which may differ from the one the party set out with.
std::vector<UnitData> QuestRules::GetPartyFromRoster(const QuestData& quest) {
    std::vector<UnitData> party;
    for (const std::string& id : quest.GetUnitIds()) party.push_back(RosterQueries::GetUnitDataFromId(id));
    return party;
}
