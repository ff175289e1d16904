#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/GameDataText.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"

// The rules of the guild's levels, apart from any screen: which objectives a level sets, how
// they read, how far along one is, and what a level is worth. Every draw goes through Random.
namespace ObjectiveRules {

inline constexpr int FIRST_LEVEL = 1;
inline constexpr int MAX_LEVEL = 100;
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

// A saved guild record that is whole but says something the game cannot play with (an
// unknown objective type, a requirement of 0 or less, an objective index or a progress out of
// range, a level outside 1 .. 100) is mended here. `repairs` lists what was changed, one line
// each; empty when the record was sound.
struct Repaired {
    GuildData guild;
    std::vector<std::string> repairs;
};
// Reads a guild record text leniently and mends it, drawing no random number: objectives that
// cannot be played are dropped, and the objective panel sets the level's objectives anew.
// None when the text holds no guild record at all (no text, null, or not even the shape of
// one, such as a record without a whole-number level).
std::optional<Repaired> RepairGuildText(const std::string& text);

// Mends the guild record of a state read from a save file, before the state is checked:
// a record beyond reading is dropped (the guild starts again at level 1), one that can be
// mended is rewritten; the rest of the state is left alone. Returns one line per repair, for
// the log; none for a sound record.
std::vector<std::string> RepairStoredGuild(GameDataText& data);

} // namespace ObjectiveRules
