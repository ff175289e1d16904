#pragma once
#include <string>
#include <vector>

// The perks of the New Game Plus store. The numbers are stored: the perks bought for a run are
// kept as a list of them (ToCompactJson / FromJsonText of std::vector<NGPStoreItem>).
enum class NGPStoreItem {
    UnitWarrior = 0,
    UnitArcher = 1,
    UnitMage = 2,
    UnitRogue = 3,
    UnitSlot3 = 4,
    UnitSlot6 = 5,
    UnitSlot9 = 6,
    QuestSuccess5 = 7,
    QuestSuccess10 = 8,
    QuestGold10 = 9,
    QuestGold25 = 10,
    UnitLevelUp1 = 11,
    UnitLevelUp3 = 12,
    MotivationPlus = 13,
    FatgiueRecovery = 14,
    UnitMaxRarity = 15,
    AlwaysOneTrait = 16,
    QuestSlots = 17,
    LieDetector = 18,
    DailyGold10 = 19,
    DailyGold25 = 20,
    DailyGold50 = 21,
    DailyGold100 = 22,
};

inline constexpr int NGPStoreItemCount = 23;
constexpr int EnumValueCount(NGPStoreItem) { return NGPStoreItemCount; }

// The enumeration name ("LieDetector"); the number as text for a value without a name.
std::string GetNGPStoreItemEnumName(NGPStoreItem item);
// The perks' names joined by commas ("QuestSuccess5,DailyGold10"); empty for no perk.
std::string GetNGPStoreItemNames(const std::vector<NGPStoreItem>& items);
