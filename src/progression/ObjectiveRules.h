#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/GameLimits.h"
#include "core/GuildRepair.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"

// The rules of the guild's levels, apart from any screen: which objectives a level sets, how
// they read, how far along one is, and what a level is worth. Every draw goes through Random.
namespace ObjectiveRules {

inline constexpr int FIRST_LEVEL = FIRST_GUILD_LEVEL;
inline constexpr int MAX_LEVEL = MAX_GUILD_LEVEL;
// Progress is counted only up to this level: its last objective raises the guild to the top.
inline constexpr int LAST_COUNTED_LEVEL = 99;

// The ordered objectives of a level. Levels below 5 set three objectives, later ones four;
// spending, starting quests and deciding cards are always among them, even levels add a hire,
// odd levels from 5 one of hiring, earning or succeeding in quests; a hire always comes first.
std::vector<ObjectiveInfo> GenerateObjectiveInfos(int level);

// What the panel says of an objective: "Spend 420 gold", "Hire 1 time", ...
std::string ObjectiveText(const ObjectiveInfo& info);

// floor(progress / requirement x 100) in single precision, not capped.
int ProgressPercent(int progress, int requirement);

// The daily bonus of a level: 10 x (L x (L + 1) / 2) from level 2 on, plus the daily gold
// perks bought for the run.
int DailyGoldBonus(int level, const std::vector<NGPStoreItem>& perks);

// The mayor's gift on reaching a level: (L / 2) x 500 + 500.
int LevelUpGift(int level);

// The mending of a saved guild record lies with the state's repair (core/GuildRepair.h).
using GuildRepair::Repaired;
using GuildRepair::RepairGuildText;
using GuildRepair::RepairStoredGuild;

} // namespace ObjectiveRules
