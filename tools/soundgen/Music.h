#pragma once
// The guild hall's background music: lute-and-recorder tunes in D Dorian over a drone and a
// frame drum, in stereo, about three and a quarter minutes of strains, variations and a quiet
// interlude of bells before it comes round again; its end runs straight into its start.
#include "Dsp.h"

namespace soundgen {

constexpr int kMusicRate = 22050;
constexpr int kMusicChannels = 2;

// Renders the whole loop, left and right samples interleaved; its length is a whole number of
// bars.
Samples GuildHallMusic(int rate);

}  // namespace soundgen
