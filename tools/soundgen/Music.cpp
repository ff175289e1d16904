#include "Music.h"

#include <array>
#include <cmath>
#include <vector>

#include "Rng.h"
#include "Voices.h"

namespace soundgen {
namespace {

constexpr double kEighth = 0.2;  // seconds; a lilting 6/8
constexpr int kEighthsPerBar = 6;
constexpr double kBar = kEighth * kEighthsPerBar;
constexpr int kBarsPerSection = 8;
constexpr int kSections = 4;
constexpr double kLoopSeconds = kBar * kBarsPerSection * kSections;
constexpr double kTailSeconds = 3.0;  // ringing past the loop point, folded back onto the start

// A note of a tune: a degree of the D Dorian scale (0 = D4, 7 = D5, -7 = D3) and its length.
struct Note {
    int degree;
    int eighths;
};
using Bar = std::vector<Note>;

double DegreeToNote(int degree) {
    static constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
    const int octave = (degree >= 0 ? degree : degree - 6) / 7;
    const int step = degree - octave * 7;
    return -7.0 + 12.0 * octave + kDorian[static_cast<std::size_t>(step)];  // D4 is 7 below A4
}

// The first strain: it ends home on D, or, the second time through, lifts towards the second strain.
std::vector<Bar> FirstStrain(bool leadOn) {
    std::vector<Bar> bars = {
        {{0, 2}, {2, 1}, {4, 2}, {2, 1}}, {{3, 2}, {2, 1}, {1, 2}, {0, 1}},
        {{1, 2}, {3, 1}, {5, 2}, {4, 1}}, {{4, 3}, {2, 3}},
        {{0, 2}, {2, 1}, {4, 2}, {7, 1}}, {{6, 2}, {4, 1}, {5, 2}, {3, 1}},
        {{4, 2}, {3, 1}, {1, 2}, {2, 1}}, {{0, 6}},
    };
    if (leadOn) {
        bars.back() = {{0, 3}, {-3, 3}};
    }
    return bars;
}

std::vector<Bar> SecondStrain() {
    return {
        {{7, 2}, {6, 1}, {7, 2}, {9, 1}}, {{8, 2}, {7, 1}, {6, 3}},
        {{5, 2}, {6, 1}, {7, 2}, {5, 1}}, {{4, 3}, {2, 3}},
        {{3, 2}, {4, 1}, {5, 2}, {7, 1}}, {{6, 2}, {5, 1}, {4, 2}, {3, 1}},
        {{2, 2}, {3, 1}, {4, 2}, {1, 1}}, {{0, 3}, {4, 3}},
    };
}

// The root of each bar's chord, as a scale degree.
constexpr std::array<int, 8> kFirstStrainRoots = {0, 3, 1, 0, 0, -1, -3, 0};
constexpr std::array<int, 8> kSecondStrainRoots = {0, -1, 3, 2, 3, -1, 0, 0};

struct Section {
    std::vector<Bar> tune;
    const std::array<int, 8>* roots;
    bool fluteLeads;  // the recorder takes the tune, the lute accompanies in full
    bool fullDrums;
};

class Arranger {
public:
    explicit Arranger(int rate) : rate_(rate), rng_(2024) {
        mix_.assign(SampleCount(kLoopSeconds + kTailSeconds, rate), 0.0f);
    }

    void Play(const Section& section, double start) {
        double at = start;
        for (const Bar& bar : section.tune) {
            double noteAt = at;
            for (const Note& note : bar) {
                const double length = note.eighths * kEighth;
                if (section.fluteLeads) {
                    Flute(note.degree, noteAt, length);
                } else {
                    LuteMelody(note.degree, noteAt, length);
                }
                noteAt += length;
            }
            at += kBar;
        }
        for (int i = 0; i < kBarsPerSection; ++i) {
            const double barAt = start + i * kBar;
            const int root = (*section.roots)[static_cast<std::size_t>(i)];
            Accompany(root, barAt, section.fluteLeads);
            Drums(barAt, section.fullDrums);
        }
    }

    // Folds the ringing past the loop point back onto the start, adds the drone and finishes.
    Samples Finish() {
        const std::size_t loop = SampleCount(kLoopSeconds, rate_);
        for (std::size_t i = loop; i < mix_.size(); ++i) {
            mix_[i - loop] += mix_[i];
        }
        mix_.resize(loop);
        AddDrone();
        NormalisePeak(mix_, -3.0);
        return mix_;
    }

private:
    double Humanise() { return 0.006 * rng_.Bipolar(); }
    float Velocity() { return 0.85f + 0.15f * rng_.Uniform(); }

    void Place(const Samples& note, double at, float gain) { MixAt(mix_, note, std::max(0.0, at), rate_, gain); }

    void LuteMelody(int degree, double at, double length) {
        PluckParams lute;
        lute.ring = 1.1;
        lute.brightness = 0.55;
        lute.position = 0.16;
        Place(Pluck(rate_, NoteHz(DegreeToNote(degree)), length + 0.35, lute, rng_), at + Humanise(),
              0.55f * Velocity());
    }

    void Flute(int degree, double at, double length) {
        const double note = DegreeToNote(degree + 7);  // the recorder sounds an octave above the lute
        Place(soundgen::Flute(
                  rate_, [note](double) { return note; }, length + 0.02, rng_),
              at, 0.16f * Velocity());
    }

    void Accompany(int root, double barAt, bool full) {
        PluckParams lute;
        lute.ring = 1.4;
        lute.brightness = 0.4;
        lute.position = 0.22;
        const std::array<int, kEighthsPerBar> pattern = {root - 7, root - 3, root, root + 2, root + 4, root + 2};
        for (int e = 0; e < kEighthsPerBar; ++e) {
            const bool sounding = full || e == 0 || e == 3;
            if (!sounding) {
                continue;
            }
            int degree = (e == 3 && !full) ? root : pattern[static_cast<std::size_t>(e)];
            if (degree < -7) {
                degree += 7;  // keep the lute's bass above its lowest course
            }
            const float gain = (e == 0 ? 0.4f : 0.22f) * Velocity();
            Place(Pluck(rate_, NoteHz(DegreeToNote(degree - 7)), 0.9, lute, rng_), barAt + e * kEighth + Humanise(),
                  gain);
        }
    }

    void Drums(double barAt, bool full) {
        DrumParams low;
        low.startHz = 95.0;
        low.endHz = 62.0;
        low.sweep = 0.03;
        low.decay = 0.16;
        low.noise = 0.25;
        low.noiseCutoff = 1200.0;
        DrumParams mid = low;
        mid.startHz = 130.0;
        mid.endHz = 90.0;
        mid.decay = 0.1;
        DrumParams tap = low;
        tap.startHz = 260.0;
        tap.endHz = 200.0;
        tap.decay = 0.03;
        tap.noise = 0.5;
        tap.noiseCutoff = 3500.0;
        Place(Drum(rate_, 0.5, low, rng_), barAt + Humanise(), 0.45f * Velocity());
        Place(Drum(rate_, 0.35, mid, rng_), barAt + 3 * kEighth + Humanise(), 0.3f * Velocity());
        if (full) {
            Place(Drum(rate_, 0.12, tap, rng_), barAt + 2 * kEighth + Humanise(), 0.16f * Velocity());
            Place(Drum(rate_, 0.12, tap, rng_), barAt + 5 * kEighth + Humanise(), 0.2f * Velocity());
        }
    }

    // A hurdy-gurdy drone on D and A. Each partial turns a whole number of times over the loop,
    // so the drone joins itself without a seam.
    void AddDrone() {
        const double loop = kLoopSeconds;
        auto loopHz = [loop](double hz) { return std::round(hz * loop) / loop; };
        const double strings[] = {loopHz(NoteHz(-31)), loopHz(NoteHz(-24)), loopHz(NoteHz(-31)) + 3.0 / loop};
        const double levels[] = {0.07, 0.05, 0.04};
        const double swellHz = 8.0 / loop;  // a slow breathing in the bowing
        auto droneAt = [&](double t) {
            double drone = 0.0;
            for (int s = 0; s < 3; ++s) {
                for (int k = 1; k <= 8; ++k) {
                    drone += levels[s] / std::pow(k, 1.3) * std::sin(2.0 * kPi * k * strings[s] * t);
                }
            }
            return static_cast<float>(drone * (0.85 + 0.15 * std::sin(2.0 * kPi * swellHz * t)));
        };
        OnePoleLowpass soften(rate_, 900.0);
        // Warm the filter on the end of the loop so that it starts exactly where it will finish.
        const std::size_t warm = SampleCount(0.1, rate_);
        for (std::size_t i = mix_.size() - warm; i < mix_.size(); ++i) {
            soften.Process(droneAt(static_cast<double>(i) / rate_));
        }
        for (std::size_t i = 0; i < mix_.size(); ++i) {
            mix_[i] += soften.Process(droneAt(static_cast<double>(i) / rate_));
        }
    }

    int rate_;
    Rng rng_;
    Samples mix_;
};

}  // namespace

Samples GuildHallMusic(int rate) {
    const std::vector<Section> sections = {
        {FirstStrain(false), &kFirstStrainRoots, false, false},
        {FirstStrain(true), &kFirstStrainRoots, true, true},
        {SecondStrain(), &kSecondStrainRoots, false, true},
        {FirstStrain(false), &kFirstStrainRoots, true, true},
    };
    Arranger arranger(rate);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        arranger.Play(sections[i], static_cast<double>(i) * kBar * kBarsPerSection);
    }
    return arranger.Finish();
}

}  // namespace soundgen
