/*
 * Works out what a guild level asks for and what it pays, keeping no state of its own.
 * GenerateObjectiveInfos picks the types, orders them and has RequirementFor draw an amount for
 * each, so two calls for the same level can differ. The caller therefore has to store the list
 * rather than generate it again. The text, percentage and gold functions draw nothing and depend
 * on their arguments and the rule settings alone.
 */
#include "progression/ObjectiveRules.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/Shuffle.h"
#include "records/RuleSettings.h"

namespace ObjectiveRules {
namespace {

// A uniform whole number from lo to hi, both included.
int Between(int lo, int hi) { return Random::Range(lo, hi + 1); }

// Division rounded up, for a value of zero or more and a positive divisor: CeilDiv(4, 3) is (4 +
// 2) / 3 = 2, where plain division gives 1.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

// Gold amounts are one draw times the level, so they are multiples of the level. Quest counts grow
// more slowly: at level 5 QuestStarted asks for 3 or 4, as CeilDiv(5, 2) is 3, and QuestSuccess
// for 2 or 3.
int RequirementFor(ObjectiveType type, int level) {
    switch (type) {
        case ObjectiveType::HireUnit: return 1;
        case ObjectiveType::SpendGold: return Between(Rules().OBJECTIVE_SPEND_GOLD_MIN, Rules().OBJECTIVE_SPEND_GOLD_MAX) * level;
        case ObjectiveType::EarnGold: return Between(Rules().OBJECTIVE_EARN_GOLD_MIN, Rules().OBJECTIVE_EARN_GOLD_MAX) * level;
        case ObjectiveType::QuestStarted: return Between(CeilDiv(level, 2), CeilDiv(level, 2) + 1);
        case ObjectiveType::QuestSuccess: return Between(CeilDiv(level, 3), CeilDiv(level, 3) + 1);
        case ObjectiveType::PaperDecision: return Between(CeilDiv(level, 3) + Rules().OBJECTIVE_DECISIONS_MIN, CeilDiv(level, 3) + Rules().OBJECTIVE_DECISIONS_MAX);
    }
    return 1;
}

bool IsAlwaysChosen(ObjectiveType type) {
    return type == ObjectiveType::SpendGold || type == ObjectiveType::QuestStarted || type == ObjectiveType::PaperDecision;
}

} // namespace

std::vector<ObjectiveInfo> GenerateObjectiveInfos(int level) {
    const std::size_t count = level < 5 ? 3 : 4;
    std::vector<ObjectiveType> pool{ObjectiveType::HireUnit,     ObjectiveType::SpendGold,
                                    ObjectiveType::EarnGold,     ObjectiveType::QuestStarted,
                                    ObjectiveType::QuestSuccess, ObjectiveType::PaperDecision};
    std::vector<ObjectiveType> chosen;
    for (ObjectiveType type : pool) {
        if (chosen.size() == count) break;
        if (IsAlwaysChosen(type)) chosen.push_back(type);
    }
    if (level % 2 == 0) chosen.push_back(ObjectiveType::HireUnit);
    // What is already chosen leaves the pool, so the draw below cannot pick a type twice.
    std::erase_if(pool, [&](ObjectiveType type) { return std::find(chosen.begin(), chosen.end(), type) != chosen.end(); });
    // Runs only on odd levels from 5, where three types are chosen for four places and the pool
    // still holds HireUnit, EarnGold and QuestSuccess.
    while (chosen.size() < count) {
        const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())));
        chosen.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }

    Shuffle(chosen);
    // Done after the shuffle, which would otherwise move the hire away from the front; the others
    // keep their shuffled order.
    if (auto hire = std::find(chosen.begin(), chosen.end(), ObjectiveType::HireUnit); hire != chosen.end()) {
        chosen.erase(hire);
        chosen.insert(chosen.begin(), ObjectiveType::HireUnit);
    }

    std::vector<ObjectiveInfo> infos;
    // Only the first count entries are used. On levels 2 and 4 chosen holds four types for three
    // places, so the one shuffled to the end is left out; the hire, being first, stays.
    for (std::size_t i = 0; i < count; ++i) infos.push_back({chosen[i], RequirementFor(chosen[i], level)});
    return infos;
}

std::string ObjectiveText(const ObjectiveInfo& info) {
    const std::string amount = std::to_string(info.RequirementAmount);
    // "1 time", "2 times": a count of one takes the singular.
    const auto counted = [&](const std::string& word) {
        return amount + " " + word + (info.RequirementAmount == 1 ? "" : "s");
    };
    switch (info.Type) {
        case ObjectiveType::HireUnit: return "Hire " + counted("time");
        case ObjectiveType::SpendGold: return "Spend " + amount + " gold";
        case ObjectiveType::EarnGold: return "Earn " + amount + " gold";
        case ObjectiveType::QuestStarted: return "Start " + counted("quest");
        case ObjectiveType::QuestSuccess: return "Succeed in " + counted("quest");
        case ObjectiveType::PaperDecision: return "Accept/Reject " + counted("time");
    }
    return amount;
}

int ProgressPercent(int progress, int requirement) {
    // Keeps the division below away from zero; an objective that asks for nothing reads as done.
    if (requirement <= 0) return 100;
    const float ratio = static_cast<float>(progress) / static_cast<float>(requirement) * 100.0f;
    // Rounded down, so 199 of 200 reads 99 and not 100. Progress past the requirement goes on
    // counting: 3 of 2 reads 150.
    return static_cast<int>(std::floor(ratio));
}

int DailyGoldBonus(int level, const std::vector<NGPStoreItem>& perks) {
    // A level never goes past 100, so the sum stays far inside an int.
    level = std::clamp(level, FIRST_LEVEL, MAX_LEVEL);
    // At level 4 the bracket is 4 x 5 / 2 = 10 shares. Level 1 gets none, though perks are still
    // added to it. One of two neighbouring numbers is even, so the halving loses nothing.
    int bonus = level >= 2 ? Rules().DAILY_GOLD_PER_LEVEL * (level * (level + 1) / 2) : 0;
    // A perk counts once for each time it stands in the list; other store items add nothing.
    for (NGPStoreItem perk : perks) {
        switch (perk) {
            case NGPStoreItem::DailyGold10: bonus += Rules().PERK_DAILY_GOLD_10; break;
            case NGPStoreItem::DailyGold25: bonus += Rules().PERK_DAILY_GOLD_25; break;
            case NGPStoreItem::DailyGold50: bonus += Rules().PERK_DAILY_GOLD_50; break;
            case NGPStoreItem::DailyGold100: bonus += Rules().PERK_DAILY_GOLD_100; break;
            default: break;
        }
    }
    return bonus;
}

int LevelUpGift(int level) {
    // The halving drops the remainder, so levels 4 and 5 both pay two steps on top of the base.
    // The brackets matter: multiplying first would pay level 5 two and a half steps.
    return (std::clamp(level, FIRST_LEVEL, MAX_LEVEL) / 2) * Rules().LEVEL_UP_GIFT_PER_TWO_LEVELS + Rules().LEVEL_UP_GIFT_BASE;
}

} // namespace ObjectiveRules
