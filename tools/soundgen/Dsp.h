#pragma once
// Building blocks shared by the sound effects and the music: sample buffers, filters,
// envelopes, mixing and levels.
#include <cstddef>
#include <vector>

namespace soundgen {

using Samples = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;

// Number of samples in the given stretch of time at the given rate.
std::size_t SampleCount(double seconds, int rate);

// Adds `part`, scaled by `gain`, into `into` starting at `atSeconds`; `into` grows as needed.
void MixAt(Samples& into, const Samples& part, double atSeconds, int rate, float gain = 1.0f);

// Scales the whole buffer so that its loudest sample sits at `peakDbfs` (e.g. -3).
void NormalisePeak(Samples& samples, double peakDbfs);

// Short linear fades at both ends so that a clip never starts or stops with a click.
void FadeEdges(Samples& samples, int rate, double fadeInSeconds, double fadeOutSeconds);

// A rise over `attack` seconds followed by an exponential fall with time constant `decay`.
float AttackDecay(double t, double attack, double decay);

// Trapezoidal state-variable filter; the cut-off may change every sample.
class StateVariableFilter {
public:
    struct Output {
        float low;
        float band;
        float high;
    };

    StateVariableFilter(int rate, double q) : rate_(rate), q_(q) {}
    Output Process(float input, double cutoffHz);

private:
    int rate_;
    double q_;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// One-pole low-pass, for gentle softening.
class OnePoleLowpass {
public:
    OnePoleLowpass(int rate, double cutoffHz);
    float Process(float input);

private:
    float coefficient_;
    float state_ = 0.0f;
};

// Removes any constant offset (a one-pole high-pass near 20 Hz).
void RemoveDc(Samples& samples, int rate);

// Sine oscillator whose frequency may change every sample without jumps in phase.
class Oscillator {
public:
    explicit Oscillator(int rate, double phase = 0.0) : rate_(rate), phase_(phase) {}
    // Returns sin of the current phase, then advances it by one sample at `freqHz`.
    float Sine(double freqHz);
    // The current phase in turns, in [0, 1).
    double Phase() const { return phase_; }

private:
    int rate_;
    double phase_;
};

// Frequency of a note counted in semitones from A4 (440 Hz).
double NoteHz(double semitonesFromA4);

}  // namespace soundgen
