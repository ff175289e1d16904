#pragma once
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameDataText.h"

// Checks a state read from a save file before the game trusts it, and gives it as records:
// gold and the counters must not be negative, every nested record text must read back as its
// record (trait, class and other numbers within their enumerations, no runaway nesting) and
// every adventurer's motivation must lie in 1 .. 5. Raises a GameError naming the first fault
// found.
GameData ValidGameData(const GameDataText& text);

// The checks of the values of a state: gold and the counters not negative, every adventurer's
// motivation in 1 .. 5. Raises a GameError naming the first fault found.
void ValidateGameData(const GameData& data);

// Mends what a damaged or hand-edited save may hold in the records kept across runs, so the
// rest of the save is kept rather than thrown away: stored perks that are no perk, or bought
// twice (a starter counted twice would put more than four starters on the roster), are
// dropped; perks that are not a list of numbers at all are forgotten; achievement entries of
// an unknown achievement are dropped, of two entries of one achievement the one with more
// progress is kept, and missing ones are added at 0. Each repair is described in one line of
// the result. Texts that are not JSON are left for ValidateGameData to refuse. Never throws.
std::vector<std::string> RepairRunRecords(GameDataText& data);
