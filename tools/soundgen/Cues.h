#pragma once
// The game's sound effects, each made from scratch by its own recipe.
#include <string>
#include <vector>

#include "Dsp.h"

namespace soundgen {

constexpr int kEffectRate = 44100;

struct Cue {
    std::string name;  // the cue the game plays it by; written as audio/se/<name>.wav
    Samples (*make)(int rate);
    double peakDbfs;  // level of the loudest sample once finished
};

// Every cue the game plays, in alphabetical order.
const std::vector<Cue>& SoundCues();

}  // namespace soundgen
