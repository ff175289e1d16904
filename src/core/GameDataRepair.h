#pragma once
#include <string>
#include <vector>

#include "core/GameData.h"

// Repairs a state read from a save file whose structure is whole but where some values lie
// outside the ranges a run can reach: a negative gold or counter, a motivation above 5, a
// trait number outside the catalogue, a roster larger than its capacity, a day or level past
// the game's limits, an overlong text. Each value is brought back (clamped, dropped, raised to
// the roster or cut) and the repair is described in one line of the result, in the order
// made; nothing repaired gives an empty result. Record texts that cannot be read are left as
// they are, for the validation that follows to refuse. Never throws.
std::vector<std::string> RepairGameData(GameData& data);
