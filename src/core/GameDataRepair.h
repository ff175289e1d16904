#pragma once
#include <string>
#include <vector>

#include "core/GameDataText.h"

// Repairs a state read from a save file whose structure is whole but where some values lie
// outside the ranges a run can reach: a negative gold or counter, a motivation outside 1 .. 5,
// a rarity or a difficulty outside 1 .. 3, experience at or past the level's next, a trait number outside the catalogue, a day's gold
// amount on the wrong side of 0 (or chest gold no day brings), a chest cooldown past its 3, an
// adventurer on the roster twice, a roster larger than its capacity, a day or level past the
// game's limits, an overlong text, a pending New Game Plus store in a run still under way. Each
// value is brought back (clamped, dropped, raised to the roster, cut or cleared) and the repair
// is described in one line of the result, in the order made; nothing repaired gives an empty
// result. Record texts that cannot be read are left as they are, for the validation that
// follows to refuse. Never throws.
std::vector<std::string> RepairGameData(GameDataText& data);
