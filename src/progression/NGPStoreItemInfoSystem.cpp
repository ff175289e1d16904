/*
 * Turns a perk's enumeration value into the texts, price, picture and unlock day that its store
 * row shows. The fixed parts sit in a constant table indexed by the value itself, while the price
 * is read from the rules at the time of the call. The lookup checks the range, picks the entry and
 * returns a copy with strings of its own.
 */
#include "progression/NGPStoreItemInfoSystem.h"

#include <array>
#include <string_view>

#include "platform/GameError.h"
#include "records/RuleSettings.h"

namespace {
// The fields are views and a member pointer rather than strings and a number, so the whole table
// can be constexpr. The views point at string literals, which live as long as the program.
struct Entry {
    std::string_view name;
    std::string_view description;
    // Says which rule holds the price, not the price: the number is found once a RuleSettings
    // object is supplied.
    int RuleSettings::* cost;
    std::string_view image;
    // The store locks a row while the highest day is below this number, so 0 leaves a perk open
    // from the start. Daily Gold +25 has 16: locked at day 15, open at day 16.
    int unlockDays;
};

// In value order.
constexpr std::array<Entry, NGPStoreItemCount> Catalogue{{
    {"Lancelot (Warrior)", "Start the game with a skillful warrior.", &RuleSettings::PERK_COST_UNIT_WARRIOR, "UnitWarrior.png", 3},
    {"Artemis (Archer)", "Start the game with a skillful archer.", &RuleSettings::PERK_COST_UNIT_ARCHER, "UnitArcher.png", 6},
    {"Lucy (Mage)", "Start the game with a skillful mage.", &RuleSettings::PERK_COST_UNIT_MAGE, "UnitMage.png", 9},
    {"Akatsuki (Rogue)", "Start the game with a skillful rogue.", &RuleSettings::PERK_COST_UNIT_ROGUE, "UnitRogue.png", 12},
    {"Guild Expansion (Slot +3)", "Allows you to hire 3 more adventurers", &RuleSettings::PERK_COST_UNIT_SLOT_3, "UnitSlot5.png", 0},
    {"Guild Expansion (Slot +6)", "Allows you to hire 6 more adventurers", &RuleSettings::PERK_COST_UNIT_SLOT_6, "UnitSlot10.png", 5},
    {"Guild Expansion (Slot +9)", "Allows you to hire 9 more adventurers", &RuleSettings::PERK_COST_UNIT_SLOT_9, "UnitSlot15.png", 10},
    {"Quest Success +5%", "Increases the chance of a successful quest by 5%.", &RuleSettings::PERK_COST_QUEST_SUCCESS_5, "QuestSuccess5.png", 0},
    {"Quest Success +10%", "Increases the chance of a successful quest by 10%.", &RuleSettings::PERK_COST_QUEST_SUCCESS_10, "QuestSuccess10.png", 15},
    {"Quest Gold Boost +10%", "Increases gold received from quests by 10%.", &RuleSettings::PERK_COST_QUEST_GOLD_10, "QuestGold10.png", 25},
    {"Quest Gold Boost +25%", "Increases gold received from quests by 25%.", &RuleSettings::PERK_COST_QUEST_GOLD_25, "QuestGold25.png", 5},
    {"Strong Adventurers (Level +1)", "Adventurers start with an additional level.", &RuleSettings::PERK_COST_UNIT_LEVEL_UP_1, "UnitLevelUp1.png", 0},
    {"Stronger Adventurers (Level +3)", "Adventurers start with three additional levels.", &RuleSettings::PERK_COST_UNIT_LEVEL_UP_3, "UnitLevelUp3.png", 20},
    {"Motivation Boost (+1)", "Increases motivation gained per day by 1.", &RuleSettings::PERK_COST_MOTIVATION_PLUS, "MotivationPlus.png", 12},
    {"Fatigue Recovery", "Fatigue recovery is sped up by 1 day.", &RuleSettings::PERK_COST_FATIGUE_RECOVERY, "FatigueRecovery.png", 8},
    {"High Potential Adventurers", "All adventurers are at the highest rarity.", &RuleSettings::PERK_COST_UNIT_MAX_RARITY, "UnitMaxRarity.png", 21},
    {"Talented Adventurers", "All adventurers have at least one trait.", &RuleSettings::PERK_COST_ALWAYS_ONE_TRAIT, "AlwaysOneTrait.png", 25},
    {"Infinite Quest Room", "Can always bring 4 people on a quest.", &RuleSettings::PERK_COST_QUEST_SLOTS, "QuestSlots.png", 30},
    {"Lie Detector", "No more fake traits.", &RuleSettings::PERK_COST_LIE_DETECTOR, "LieDetector.png", 50},
    {"Daily Gold +10", "Get an extra 10 gold at the start of each day", &RuleSettings::PERK_COST_DAILY_GOLD_10, "DailyGold10.png", 0},
    {"Daily Gold +25", "Get an extra 25 gold at the start of each day", &RuleSettings::PERK_COST_DAILY_GOLD_25, "DailyGold25.png", 16},
    {"Daily Gold +50", "Get an extra 50 gold at the start of each day", &RuleSettings::PERK_COST_DAILY_GOLD_50, "DailyGold50.png", 28},
    {"Daily Gold +100", "Get an extra 100 gold at the start of each day", &RuleSettings::PERK_COST_DAILY_GOLD_100, "DailyGold100.png", 40},
}};
} // namespace

NGPStoreItemInfo NGPStoreItemInfoSystem::GetNGPStoreItemInfo(NGPStoreItem item) {
    const int number = static_cast<int>(item);
    // The value serves as the table index, so it must be checked before the subscript, which does
    // no check of its own. With 23 entries, 22 is the last value accepted; 23 and -1 throw.
    if (number < 0 || number >= NGPStoreItemCount) {
        throw GameError("Unknown NGP Store Item " + GetNGPStoreItemEnumName(item));
    }
    const Entry& entry = Catalogue[static_cast<std::size_t>(number)];
    // Applying the member pointer to Rules() fetches the price now; a copy handed out earlier
    // keeps the price it was made with.
    return NGPStoreItemInfo{item, std::string(entry.name), std::string(entry.description), Rules().*entry.cost,
                            std::string(entry.image), entry.unlockDays};
}
