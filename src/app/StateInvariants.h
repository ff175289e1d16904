#pragma once
#include <string>
#include <vector>

#include "core/GameData.h"

// What no moment of play can ever leave in the stored state, whatever was decided: gold never
// below 0, no more adventurers than roster places, every motivation within 0 ... 5, every
// adventurer on the roster once, every record text readable, no applicant still in the
// deck who is already on the roster (a hire is never half stored), no adventurer on two quests
// under way, and nobody on a quest under way who is not on the roster. Each fault is one line of
// text; none when the state is sound.
std::vector<std::string> StateInvariantFaults(const GameData& state);

// What the guild's progress may never show within a run: an objective index outside 0 ... the
// number of the level's objectives, a level outside 1 ... 100, or a roster capacity other than
// the 3 places of a new guild plus one per level gained, the places bought and those the
// store's perks gave. None when the state is sound (or holds no guild yet, which counts as
// level 1).
std::vector<std::string> GuildInvariantFaults(const GameData& state);
