/*
 * Turns store perks into text: each value is looked up by number in a name table, and the list
 * form joins those results.
 */
#include "records/NGPStoreItem.h"

#include <array>
#include <string_view>

std::string GetNGPStoreItemEnumName(NGPStoreItem item) {
    // Indexed by the enumeration's number, so the order must match NGPStoreItem; a missing entry
    // would still compile and give an empty name.
    static constexpr std::array<std::string_view, NGPStoreItemCount> Names{
        "UnitWarrior",   "UnitArcher",    "UnitMage",     "UnitRogue",      "UnitSlot3",       "UnitSlot6",
        "UnitSlot9",     "QuestSuccess5", "QuestSuccess10", "QuestGold10",  "QuestGold25",     "UnitLevelUp1",
        "UnitLevelUp3",  "MotivationPlus", "FatgiueRecovery", "UnitMaxRarity", "AlwaysOneTrait", "QuestSlots",
        "LieDetector",   "DailyGold10",   "DailyGold25",  "DailyGold50",    "DailyGold100",
    };
    int number = static_cast<int>(item);
    // Checked before indexing, so 23 gives "23" instead of reading past the table.
    if (number < 0 || number >= NGPStoreItemCount) return std::to_string(number);
    return std::string(Names[static_cast<std::size_t>(number)]);
}

std::string GetNGPStoreItemNames(const std::vector<NGPStoreItem>& items) {
    std::string names;
    for (NGPStoreItem item : items) names += (names.empty() ? "" : ",") + GetNGPStoreItemEnumName(item);
    return names;
}
