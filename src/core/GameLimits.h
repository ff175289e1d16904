#pragma once
#include <cstddef>

// The ranges a run can reach. A stored value outside them comes from a damaged or edited save
// and is brought back within them when the save is read; the formulas that multiply these
// values stay within a whole number at every value inside them.

// Far beyond any run a player can play (a day takes dozens of decisions), and small enough
// that the day's formulas (quest points, applicant levels, hiring costs) stay cheap and exact.
inline constexpr int MAX_DAY = 100000;
// Applicants start at day / 5 plus a few levels; quests add a level for each few of them.
inline constexpr int MAX_UNIT_LEVEL = 100000;
// Experience towards the next level, and an affinity's strength: room for every level above.
inline constexpr int MAX_UNIT_EXPERIENCE = 100000000;
inline constexpr int MAX_AFFINITY_VALUE = 10000000;
// The guild's level runs from 1 to 100.
inline constexpr int FIRST_GUILD_LEVEL = 1;
inline constexpr int MAX_GUILD_LEVEL = 100;
// No more roster places are offered once this many have been bought in a run.
inline constexpr int MAX_SLOTS_BOUGHT = 40;
// The most roster places a guild can reach is 159 (3, 99 more from its levels, 40 bought and 17
// from the store's perks); above 160 applicants can no longer be given portraits of their own.
// A larger stored roster still wins, since adventurers are never dropped.
inline constexpr int MAX_UNIT_CAPACITY = 160;
// The treasure chests' gold of one day: a chest pays 298 at most and comes at most once in
// four cards, so no day's deck comes near it. (The day's other amounts grow with the day and
// may fill a whole number: they are only held to their side of 0.)
inline constexpr int MAX_DAY_CHEST_GOLD = 1000000;
// Rolls skipped after a treasure chest is found.
inline constexpr int MAX_CHEST_COOLDOWN = 3;
// Days a quest takes: three at most when dealt, a few more for slow parties.
inline constexpr int MAX_QUEST_TIME = 100;
// The longest text a stored record may hold, in bytes: the game's own texts are a few hundred
// at most. A longer one is cut at load so that no screen has to lay out megabytes of one word.
inline constexpr std::size_t MAX_STORED_TEXT_BYTES = 2000;

// The day as the day's formulas use it: a day past the last reachable one counts as that one,
// so that nothing they multiply or count out can run past a whole number or for ever.
constexpr int DayWithinLimits(int day) { return day < 0 ? 0 : day > MAX_DAY ? MAX_DAY : day; }
