#pragma once
// The instruments the sounds are made of: plucked strings, bells, brass, a wooden flute,
// drums and shaped noise. Each renders one note into a fresh buffer.
#include <functional>
#include <vector>

#include "Dsp.h"
#include "Rng.h"

namespace soundgen {

// A plucked string (Karplus-Strong): `ring` is the time for the note to fall by 60 dB,
// `brightness` in (0, 1] how sharp the pluck is, `position` in (0, 0.5) where it is plucked.
struct PluckParams {
    double ring = 1.5;
    double brightness = 0.6;
    double position = 0.18;
};
Samples Pluck(int rate, double freqHz, double seconds, const PluckParams& params, Rng& rng);

// One partial of an additive tone: frequency ratio to the fundamental, level, decay time.
struct Partial {
    double ratio;
    double level;
    double decay;
};
// A sum of decaying partials (bells, chimes, music-box tines) with a short attack.
Samples Additive(int rate, double freqHz, double seconds, double attack, const std::vector<Partial>& partials);

// A struck bell: inharmonic partials, the higher ones dying sooner.
Samples Bell(int rate, double freqHz, double seconds, double decay);

// A brass note: a band-limited sawtooth whose brightness follows its swell, with a little vibrato.
// `glideSemitones` bends the pitch from that far away onto the note during the attack.
struct BrassParams {
    double attack = 0.04;
    double release = 0.12;
    double brightness = 8.0;  // roughly how many harmonics speak at full swell
    double vibratoDepth = 0.004;
    double glideSemitones = 0.0;
};
Samples Brass(int rate, double freqHz, double seconds, const BrassParams& params);

// A pitch that moves over time: semitones from A4 as a function of seconds since the start.
using PitchCurve = std::function<double(double)>;
// A breathy wooden flute following `pitch`, with a soft attack and release.
Samples Flute(int rate, const PitchCurve& pitch, double seconds, Rng& rng);

// A drum: a sine falling from `startHz` to `endHz`, decaying over `decay`, with a noise slap.
struct DrumParams {
    double startHz = 150.0;
    double endHz = 60.0;
    double sweep = 0.04;  // time constant of the pitch fall
    double decay = 0.15;
    double noise = 0.3;  // level of the noise slap
    double noiseCutoff = 2500.0;
    double noiseDecay = 0.02;
};
Samples Drum(int rate, double seconds, const DrumParams& params, Rng& rng);

// White noise through a band-pass whose centre and level follow the given curves.
using Curve = std::function<double(double)>;
Samples BandNoise(int rate, double seconds, const Curve& centreHz, const Curve& level, double q, Rng& rng);

}  // namespace soundgen
