#pragma once
#include <string>
#include <vector>

#include "core/GameData.h"

// What no moment of play can ever leave in the stored state, whatever was decided: gold never
// below 0, no more adventurers than roster places, every motivation within 1 ... 5, every
// adventurer on the roster once with experience below its level's maximum, every record text
// readable, no applicant still in the
// deck who is already on the roster (a hire is never half stored), no adventurer on two quests
// under way, and nobody on a quest under way who is not on the roster. Each fault is one line of
// text; none when the state is sound.
std::vector<std::string> StateInvariantFaults(const GameData& state);

// What the guild's progress may never show within a run: an objective index outside 0 ... the
// number of the level's objectives, a level outside 1 ... 100, or a roster capacity other than
// the 3 places of a new guild plus one per level gained, the places bought and those the
// store's perks gave, plus placesBeyondTheGuild (the places a repaired save began the play
// with beyond those: a capacity raised to the roster it holds). None when the state is sound
// (or holds no guild yet, which counts as level 1).
std::vector<std::string> GuildInvariantFaults(const GameData& state, int placesBeyondTheGuild = 0);

// The roster places of the state beyond those of its guild level, places bought and perks (0
// when its records cannot be read).
int PlacesBeyondTheGuild(const GameData& state);

// What a run reset must leave, judged from the state at the end of the ended run and the
// state of the new run: no achievement lower than it was (nor uncompleted), nobody on the
// roster but the starters of the perks bought, exactly as the perks make them, and the roster
// places the perks give (3, +3, +6, +7, and one more for all four starters). One line per fault.
std::vector<std::string> RunResetFaults(const GameData& ended, const GameData& next);
