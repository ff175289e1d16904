#pragma once

// How fast the game's presentation plays: the "Fast animations" setting. At the normal pace
// every timing is the game's own; at the fast pace card flights, count-downs, the day
// curtain, reveals and typewriters take half as long. Only the waiting changes, never what
// happens or in what order.
namespace Pace {

inline constexpr float FAST_FACTOR = 2.0f;

// Sets the pace (from the preference at start-up and when the setting changes).
void SetFast(bool fast);
bool IsFast();
// Seconds of a presentation step at the current pace.
float Seconds(float normal);

} // namespace Pace
