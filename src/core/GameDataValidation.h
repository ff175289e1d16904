#pragma once
#include "core/GameData.h"

// Checks a state read from a save file before the game trusts it: every nested record text
// must read back as its record (trait, class and other numbers within their enumerations,
// no runaway nesting), gold and the counters must not be negative and every adventurer's
// motivation must lie in 0 .. 5. Raises a GameError naming the first fault found.
void ValidateGameData(const GameData& data);
