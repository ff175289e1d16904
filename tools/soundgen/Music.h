#pragma once
// The guild hall's background music: a lute-and-recorder tune in D Dorian over a drone
// and a frame drum, written so that its end runs straight into its start.
#include "Dsp.h"

namespace soundgen {

constexpr int kMusicRate = 22050;

// Renders the whole loop; its length is a whole number of bars.
Samples GuildHallMusic(int rate);

}  // namespace soundgen
