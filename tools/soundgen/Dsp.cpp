/*
 * Does the sample-level arithmetic for synthesis: some functions rework a whole buffer in place,
 * while the filters and the oscillator are stepped once per sample. Times in seconds become
 * indices through SampleCount, so mix offsets and fade lengths round alike. Filters and oscillator
 * keep state between calls, so each signal needs its own instance, fed in order.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

std::size_t SampleCount(double seconds, int rate) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * rate));
}

void MixAt(Samples& into, const Samples& part, double atSeconds, int rate, float gain) {
    // A negative time counts as zero here, so the part then starts at the first sample.
    const std::size_t start = SampleCount(atSeconds, rate);
    if (into.size() < start + part.size()) {
        into.resize(start + part.size(), 0.0f);
    }
    for (std::size_t i = 0; i < part.size(); ++i) {
        into[start + i] += part[i] * gain;
    }
}

void NormalisePeak(Samples& samples, double peakDbfs) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (peak <= 0.0f) {
        return;
    }
    // For -6 dBFS and a peak of 0.25, the target is about 0.501 and the gain about 2.0.
    const auto gain = static_cast<float>(std::pow(10.0, peakDbfs / 20.0) / peak);
    for (float& s : samples) {
        s *= gain;
    }
}

void FadeEdges(Samples& samples, int rate, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = samples.size();
    const std::size_t fadeIn = std::min(n, SampleCount(fadeInSeconds, rate));
    const std::size_t fadeOut = std::min(n, SampleCount(fadeOutSeconds, rate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

float AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) {
        return 0.0f;
    }
    // With a zero attack this branch is never reached, so there is no division by zero.
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

StateVariableFilter::Output StateVariableFilter::Process(float input, double cutoffHz) {
    // The tangent below grows without bound as the cut-off nears half the rate, so it stops at
    // 0.45 of it.
    const double limited = std::clamp(cutoffHz, 10.0, rate_ * 0.45);
    const double g = std::tan(kPi * limited / rate_);
    const double k = 1.0 / q_;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - k * v1 - v2)};
}

OnePoleLowpass::OnePoleLowpass(int rate, double cutoffHz)
    : coefficient_(static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoffHz / rate))) {}

float OnePoleLowpass::Process(float input) {
    state_ += coefficient_ * (input - state_);
    return state_;
}

void RemoveDc(Samples& samples, int rate) {
    const auto r = static_cast<float>(std::exp(-2.0 * kPi * 20.0 / rate));
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    for (float& s : samples) {
        const float out = s - previousIn + r * previousOut;
        // Keep the unfiltered sample before s is overwritten, as the next difference needs it.
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

float Oscillator::Sine(double freqHz) {
    const auto value = static_cast<float>(std::sin(2.0 * kPi * phase_));
    phase_ += freqHz / rate_;
    // Dropping whole turns leaves the sine unchanged and keeps the phase small, so precision holds
    // over long sounds.
    phase_ -= std::floor(phase_);
    return value;
}

double NoteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace soundgen
