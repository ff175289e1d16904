#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/GameDataText.h"
#include "records/GuildData.h"

// The mending of the saved guild record as a save file is read, apart from the rules that play
// the guild's levels: it knows only what a playable record looks like.
namespace GuildRepair {

// A saved guild record that is whole but says something the game cannot play with (an
// unknown objective type, a requirement of 0 or less, an objective index or a progress out of
// range, a level outside 1 .. 100, a run's count that is not a count) is mended here. `repairs` lists what was changed, one line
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

} // namespace GuildRepair
