#pragma once
// The pictures of the New Game Plus store's perks: each on a coloured medallion, with the
// figures it adds on a tab at its foot.
#include <array>
#include <string_view>

#include "Canvas.h"

namespace artgen {

// The perks' picture names, as the store's catalogue gives them (without ".png").
inline constexpr std::array<std::string_view, 23> kPerkPictures{
    "UnitWarrior",   "UnitArcher",     "UnitMage",        "UnitRogue",      "UnitSlot5",     "UnitSlot10",
    "UnitSlot15",    "QuestSuccess5",  "QuestSuccess10",  "QuestGold10",    "QuestGold25",   "UnitLevelUp1",
    "UnitLevelUp3",  "MotivationPlus", "FatigueRecovery", "UnitMaxRarity",  "AlwaysOneTrait", "QuestSlots",
    "LieDetector",   "DailyGold10",    "DailyGold25",     "DailyGold50",    "DailyGold100"};

void PaintPerkIcon(const Canvas& canvas, std::string_view name);

}  // namespace artgen
