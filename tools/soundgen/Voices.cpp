/*
 * Synthesises single notes and drum hits sample by sample, returning each as its own mono buffer.
 * Most voices derive time from the sample index, shape an envelope from it and, where the pitch
 * moves, advance a running phase so the wave stays continuous; the plucked string instead feeds
 * its own earlier output back. Voices given the random source advance it, so when calls share one,
 * their order decides the noise each gets. Peaks can pass 1, which leaves levels to the caller.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Samples Pluck(int rate, double freqHz, double seconds, const PluckParams& params, Rng& rng) {
    const std::size_t n = SampleCount(seconds, rate);
    Samples out(n, 0.0f);
    const double period = rate / freqHz;
    // The two-point average in the loop delays by half a sample; take it off the delay line.
    const double delay = period - 0.5;
    // Gain for one trip round the loop, set so that freqHz * ring trips multiply to 0.001, which
    // is 60 dB down. At 220 Hz with a ring of 1.5 s that is 330 trips at about 0.979 each.
    const auto loss = static_cast<float>(std::pow(10.0, -3.0 * (1.0 / freqHz) / params.ring));

    // Excitation: one period of noise, softened by the brightness, with the comb of the pluck
    // position cut into it (a string plucked near the bridge sounds thinner).
    const auto excitationLength = static_cast<std::size_t>(std::ceil(period));
    Samples excitation(excitationLength, 0.0f);
    OnePoleLowpass soften(rate, 200.0 + params.brightness * params.brightness * rate * 0.4);
    for (float& e : excitation) {
        e = soften.Process(rng.Bipolar());
    }
    // At least 1, since a notch of 0 would subtract each sample from itself and silence the
    // string.
    const auto notch = static_cast<std::size_t>(std::max(1.0, params.position * period));
    // Runs from the end down so that excitation[i - notch] is still unaltered noise; going upwards
    // would turn the single echo into a repeating one.
    for (std::size_t i = excitationLength; i-- > notch;) {
        excitation[i] -= excitation[i - notch];
    }

    // Interpolates between samples so the pitch is not rounded to whole-sample periods. Before the
    // first sample the string is at rest, and the test keeps a negative index from being cast to
    // an unsigned one.
    auto delayed = [&out](double index) {
        if (index < 0.0) {
            return 0.0f;
        }
        const auto whole = static_cast<std::size_t>(index);
        const auto frac = static_cast<float>(index - static_cast<double>(whole));
        const float a = out[whole];
        const float b = whole + 1 < out.size() ? out[whole + 1] : 0.0f;
        return a + (b - a) * frac;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) - delay;
        // Averaging two reads one sample apart damps the high frequencies on every trip, so the
        // tone mellows as it rings. With a period of 100 they fall at i - 99.5 and i - 100.5,
        // centred exactly one period back.
        const float feedback = 0.5f * (delayed(at) + delayed(at - 1.0));
        out[i] = (i < excitationLength ? excitation[i] : 0.0f) + loss * feedback;
    }
    RemoveDc(out, rate);
    FadeEdges(out, rate, 0.001, std::min(0.05, seconds * 0.2));
    return out;
}

Samples Additive(int rate, double freqHz, double seconds, double attack, const std::vector<Partial>& partials) {
    const std::size_t n = SampleCount(seconds, rate);
    Samples out(n, 0.0f);
    for (const Partial& p : partials) {
        const double f = freqHz * p.ratio;
        // At 22050 Hz the limit is 9922.5 Hz, so a 2000 Hz bell keeps its 4.07 partial (8140 Hz)
        // and drops the two above it. Anything over half the rate would fold back as a wrong,
        // lower tone.
        if (f >= rate * 0.45) {
            continue;  // above what the rate can carry
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            out[i] += static_cast<float>(p.level * std::sin(2.0 * kPi * f * t)) * AttackDecay(t, attack, p.decay);
        }
    }
    FadeEdges(out, rate, 0.0, std::min(0.03, seconds * 0.2));
    return out;
}

Samples Bell(int rate, double freqHz, double seconds, double decay) {
    return Additive(rate, freqHz, seconds, 0.002,
                    {{1.0, 1.0, decay},
                     {2.0, 0.5, decay * 0.7},
                     {2.76, 0.35, decay * 0.45},
                     {4.07, 0.2, decay * 0.3},
                     {5.43, 0.12, decay * 0.2},
                     {8.93, 0.06, decay * 0.1}});
}

Samples Brass(int rate, double freqHz, double seconds, const BrassParams& params) {
    const std::size_t n = SampleCount(seconds, rate);
    Samples out(n, 0.0f);
    // Gives 22 harmonics for a 440 Hz note at 22050 Hz; the minimum of 1 keeps the fundamental of
    // a very high note.
    const int harmonics = std::max(1, static_cast<int>(rate * 0.45 / freqHz));
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double swell = std::min(1.0, t / params.attack);
        const double untilEnd = seconds - t;
        if (untilEnd < params.release) {
            swell *= std::max(0.0, untilEnd / params.release);
        }
        swell *= 1.0 - 0.15 * std::min(1.0, t / 0.4);  // settles a little after the blat
        // About 24% of the bend is left when the attack ends, so a glide of -2 semitones has
        // shrunk to roughly -0.5.
        const double glide = params.glideSemitones * std::exp(-t / (params.attack * 0.7));
        const double vibrato = 1.0 + params.vibratoDepth * std::sin(2.0 * kPi * 5.5 * t) * std::min(1.0, t / 0.25);
        // The frequency changes at each sample, so phase is summed in cycles rather than computed
        // from t. Wrapping it to [0, 1) is seamless because k is whole.
        phase += freqHz * std::pow(2.0, glide / 12.0) * vibrato / rate;
        phase -= std::floor(phase);
        // Brighter when louder: the harmonics roll off faster at a soft swell.
        const double bright = 1.0 + params.brightness * swell;
        double value = 0.0;
        for (int k = 1; k <= harmonics; ++k) {
            const double weight = std::exp(-(k - 1) / bright) / k;
            // Weights shrink as k grows, so the first negligible one ends the sum: k = 9 when
            // swell is 0.
            if (weight < 1e-4) {
                break;
            }
            value += weight * std::sin(2.0 * kPi * k * phase);
        }
        out[i] = static_cast<float>(value * swell);
    }
    FadeEdges(out, rate, 0.002, 0.01);
    return out;
}

Samples Flute(int rate, const PitchCurve& pitch, double seconds, Rng& rng) {
    const std::size_t n = SampleCount(seconds, rate);
    Samples out(n, 0.0f);
    StateVariableFilter breathFilter(rate, 1.5);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double untilEnd = seconds - t;
        // The swell rises from zero and falls towards it, so this voice needs no separate edge
        // fade.
        const double swell = std::min(1.0, t / 0.05) * std::min(1.0, std::max(0.0, untilEnd / 0.08));
        const double vibrato = 1.0 + 0.005 * std::sin(2.0 * kPi * 5.0 * t) * std::min(1.0, t / 0.3);
        const double freq = NoteHz(pitch(t)) * vibrato;
        phase += freq / rate;
        phase -= std::floor(phase);
        const double tone =
            std::sin(2.0 * kPi * phase) + 0.18 * std::sin(4.0 * kPi * phase) + 0.06 * std::sin(6.0 * kPi * phase);
        const float breath = breathFilter.Process(rng.Bipolar(), freq * 2.0).band;
        const double chiff = 0.5 * std::exp(-t / 0.03);  // the breath is loudest as the note speaks
        out[i] = static_cast<float>(swell * (tone + (0.08 + chiff) * breath));
    }
    return out;
}

Samples Drum(int rate, double seconds, const DrumParams& params, Rng& rng) {
    const std::size_t n = SampleCount(seconds, rate);
    Samples out(n, 0.0f);
    Oscillator body(rate);
    StateVariableFilter slapFilter(rate, 0.8);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // With the defaults the pitch drops from 150 Hz to about 93 Hz after 0.04 s, then closes
        // in on 60 Hz.
        const double freq = params.endHz + (params.startHz - params.endHz) * std::exp(-t / params.sweep);
        const float tone = body.Sine(freq) * AttackDecay(t, 0.001, params.decay);
        const float slap = slapFilter.Process(rng.Bipolar(), params.noiseCutoff).low *
                           static_cast<float>(params.noise) * AttackDecay(t, 0.0005, params.noiseDecay);
        out[i] = tone + slap;
    }
    FadeEdges(out, rate, 0.0, std::min(0.02, seconds * 0.2));
    return out;
}

Samples BandNoise(int rate, double seconds, const Curve& centreHz, const Curve& level, double q, Rng& rng) {
    const std::size_t n = SampleCount(seconds, rate);
    Samples out(n, 0.0f);
    StateVariableFilter filter(rate, q);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // No fade follows, so the level curve itself must start and end near zero to avoid clicks.
        out[i] = filter.Process(rng.Bipolar(), centreHz(t)).band * static_cast<float>(level(t));
    }
    return out;
}

}  // namespace soundgen
