#include "Music.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "Rng.h"
#include "Voices.h"

namespace soundgen {
namespace {

constexpr double kEighth = 0.2;  // seconds; a lilting 6/8
constexpr int kEighthsPerBar = 6;
constexpr double kBar = kEighth * kEighthsPerBar;
constexpr int kBarsPerSection = 8;
constexpr int kSections = 20;
constexpr double kLoopSeconds = kBar * kBarsPerSection * kSections;  // 192 s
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

// A third strain, lower and rolling, that climbs back towards the first.
std::vector<Bar> ThirdStrain() {
    return {
        {{-3, 1}, {-2, 1}, {0, 1}, {2, 2}, {0, 1}}, {{-1, 2}, {0, 1}, {1, 3}},
        {{2, 1}, {1, 1}, {0, 1}, {-1, 2}, {-3, 1}}, {{-2, 3}, {0, 3}},
        {{4, 1}, {3, 1}, {2, 1}, {3, 2}, {4, 1}}, {{5, 2}, {4, 1}, {2, 3}},
        {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {-1, 1}}, {{0, 3}, {1, 3}},
    };
}

// The quiet interlude: long bell notes on the chord, one or two to a bar.
std::vector<Bar> Interlude() {
    return {
        {{4, 6}}, {{2, 3}, {3, 3}}, {{1, 6}}, {{0, 3}, {2, 3}},
        {{4, 6}}, {{5, 3}, {3, 3}}, {{2, 6}}, {{1, 3}, {0, 3}},
    };
}

// The same tune with its longer notes broken into a note and the step above it, as a player
// would decorate a strain the second time round.
std::vector<Bar> Ornamented(std::vector<Bar> bars) {
    for (Bar& bar : bars) {
        Bar decorated;
        for (const Note& note : bar) {
            if (note.eighths == 2) {
                decorated.push_back({note.degree, 1});
                decorated.push_back({note.degree + 1, 1});
            } else {
                decorated.push_back(note);
            }
        }
        bar = std::move(decorated);
    }
    return bars;
}

// The tune moved up `steps` degrees of the scale (a change of colour rather than of key).
std::vector<Bar> Raised(std::vector<Bar> bars, int steps) {
    for (Bar& bar : bars) {
        for (Note& note : bar) note.degree += steps;
    }
    return bars;
}

using Roots = std::array<int, 8>;

// The root of each bar's chord, as a scale degree.
constexpr Roots kFirstStrainRoots = {0, 3, 1, 0, 0, -1, -3, 0};
constexpr Roots kSecondStrainRoots = {0, -1, 3, 2, 3, -1, 0, 0};
constexpr Roots kThirdStrainRoots = {-3, -1, 0, -3, 2, 3, 1, 0};
constexpr Roots kInterludeRoots = {0, -2, 1, 0, 0, 3, -1, 0};

Roots RaisedRoots(const Roots& roots, int steps) {
    Roots raised = roots;
    for (int& root : raised) root += steps;
    return raised;
}

enum class Lead { Lute, Flute, Bells };
enum class Beat { None, Light, Full };

struct Section {
    std::vector<Bar> tune;
    Roots roots;
    Lead lead;
    Beat beat;
};

class Arranger {
public:
    explicit Arranger(int rate) : rate_(rate), rng_(2024) {
        left_.assign(SampleCount(kLoopSeconds + kTailSeconds, rate), 0.0f);
        right_.assign(left_.size(), 0.0f);
    }

    void Play(const Section& section, double start) {
        double at = start;
        for (const Bar& bar : section.tune) {
            double noteAt = at;
            for (const Note& note : bar) {
                const double length = note.eighths * kEighth;
                switch (section.lead) {
                    case Lead::Lute: LuteMelody(note.degree, noteAt, length); break;
                    case Lead::Flute: Flute(note.degree, noteAt, length); break;
                    case Lead::Bells: Bells(note.degree, noteAt, length); break;
                }
                noteAt += length;
            }
            at += kBar;
        }
        for (int i = 0; i < kBarsPerSection; ++i) {
            const double barAt = start + i * kBar;
            const int root = section.roots[static_cast<std::size_t>(i)];
            // The lute fills every eighth under the recorder, and strikes only the beats
            // under its own tune or the bells.
            Accompany(root, barAt, section.lead == Lead::Flute, section.lead == Lead::Bells ? 0.35f : 1.0f);
            if (section.beat != Beat::None) Drums(barAt, section.beat == Beat::Full);
        }
    }

    // Folds the ringing past the loop point back onto the start, adds the drone, and gives
    // the two channels interleaved, left first.
    Samples Finish() {
        const std::size_t loop = SampleCount(kLoopSeconds, rate_);
        for (Samples* channel : {&left_, &right_}) {
            for (std::size_t i = loop; i < channel->size(); ++i) (*channel)[i - loop] += (*channel)[i];
            channel->resize(loop);
        }
        AddDrone(left_, 0.0);
        // The right channel's drone is bowed a touch apart, for width.
        AddDrone(right_, 0.37);
        Samples both(2 * loop);
        for (std::size_t i = 0; i < loop; ++i) {
            both[2 * i] = left_[i];
            both[2 * i + 1] = right_[i];
        }
        NormalisePeak(both, -3.0);
        return both;
    }

private:
    double Humanise() { return 0.006 * rng_.Bipolar(); }
    float Velocity() { return 0.85f + 0.15f * rng_.Uniform(); }

    // Into both channels, `pan` from -1 (left) to 1 (right) at equal power.
    void Place(const Samples& note, double at, float gain, double pan) {
        const double angle = (pan + 1.0) * kPi / 4.0;
        const double when = std::max(0.0, at);
        MixAt(left_, note, when, rate_, gain * static_cast<float>(std::cos(angle)));
        MixAt(right_, note, when, rate_, gain * static_cast<float>(std::sin(angle)));
    }

    void LuteMelody(int degree, double at, double length) {
        PluckParams lute;
        lute.ring = 1.1;
        lute.brightness = 0.55;
        lute.position = 0.16;
        Place(Pluck(rate_, NoteHz(DegreeToNote(degree)), length + 0.35, lute, rng_), at + Humanise(),
              0.55f * Velocity(), -0.3);
    }

    void Bells(int degree, double at, double length) {
        const double hz = NoteHz(DegreeToNote(degree + 7));
        Place(Bell(rate_, hz, length + 1.2, 1.1), at + Humanise(), 0.06f * Velocity(), 0.25);
        // A soft fifth below, across the room.
        Place(Bell(rate_, hz * 2.0 / 3.0, length + 0.8, 0.9), at + 0.01 + Humanise(), 0.025f * Velocity(), -0.35);
    }

    void Flute(int degree, double at, double length) {
        const double note = DegreeToNote(degree + 7);  // the recorder sounds an octave above the lute
        Place(soundgen::Flute(
                  rate_, [note](double) { return note; }, length + 0.02, rng_),
              at, 0.16f * Velocity(), 0.35);
    }

    void Accompany(int root, double barAt, bool full, float level) {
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
            const float gain = (e == 0 ? 0.4f : 0.22f) * level * Velocity();
            Place(Pluck(rate_, NoteHz(DegreeToNote(degree - 7)), 0.9, lute, rng_), barAt + e * kEighth + Humanise(),
                  gain, e == 0 ? 0.0 : 0.15);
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
        Place(Drum(rate_, 0.5, low, rng_), barAt + Humanise(), 0.45f * Velocity(), 0.05);
        Place(Drum(rate_, 0.35, mid, rng_), barAt + 3 * kEighth + Humanise(), 0.3f * Velocity(), 0.05);
        if (full) {
            Place(Drum(rate_, 0.12, tap, rng_), barAt + 2 * kEighth + Humanise(), 0.16f * Velocity(), 0.2);
            Place(Drum(rate_, 0.12, tap, rng_), barAt + 5 * kEighth + Humanise(), 0.2f * Velocity(), 0.2);
        }
    }

    // A hurdy-gurdy drone on D and A. Each partial turns a whole number of times over the loop,
    // so the drone joins itself without a seam.
    void AddDrone(Samples& mix, double phase) {
        const double loop = kLoopSeconds;
        auto loopHz = [loop](double hz) { return std::round(hz * loop) / loop; };
        const double strings[] = {loopHz(NoteHz(-31)), loopHz(NoteHz(-24)), loopHz(NoteHz(-31)) + 3.0 / loop};
        const double levels[] = {0.035, 0.025, 0.02};
        const double swellHz = 8.0 / loop;  // a slow breathing in the bowing
        auto droneAt = [&](double t) {
            double drone = 0.0;
            for (int s = 0; s < 3; ++s) {
                for (int k = 1; k <= 8; ++k) {
                    drone += levels[s] / std::pow(k, 1.3) * std::sin(2.0 * kPi * k * strings[s] * t + phase * s);
                }
            }
            return static_cast<float>(drone * (0.85 + 0.15 * std::sin(2.0 * kPi * swellHz * t)));
        };
        OnePoleLowpass soften(rate_, 900.0);
        // Warm the filter on the end of the loop so that it starts exactly where it will finish.
        const std::size_t warm = SampleCount(0.1, rate_);
        for (std::size_t i = mix.size() - warm; i < mix.size(); ++i) {
            soften.Process(droneAt(static_cast<double>(i) / rate_));
        }
        for (std::size_t i = 0; i < mix.size(); ++i) {
            mix[i] += soften.Process(droneAt(static_cast<double>(i) / rate_));
        }
    }

    int rate_;
    Rng rng_;
    Samples left_;
    Samples right_;
};

}  // namespace

Samples GuildHallMusic(int rate) {
    using L = Lead;
    using B = Beat;
    const auto a = [](bool leadOn = false) { return FirstStrain(leadOn); };
    // Twenty sections of eight bars: the strains, their decorated and raised variations, and
    // a quiet interlude in the middle; the last one leads back into the first.
    const std::vector<Section> sections = {
        {a(), kFirstStrainRoots, L::Lute, B::Light},
        {a(true), kFirstStrainRoots, L::Flute, B::Full},
        {SecondStrain(), kSecondStrainRoots, L::Lute, B::Full},
        {a(), kFirstStrainRoots, L::Flute, B::Full},
        {ThirdStrain(), kThirdStrainRoots, L::Lute, B::Light},
        {ThirdStrain(), kThirdStrainRoots, L::Flute, B::Full},
        {Interlude(), kInterludeRoots, L::Bells, B::None},
        {Interlude(), kInterludeRoots, L::Flute, B::None},
        {Ornamented(a(true)), kFirstStrainRoots, L::Lute, B::Full},
        {Ornamented(SecondStrain()), kSecondStrainRoots, L::Flute, B::Full},
        {Raised(a(), 3), RaisedRoots(kFirstStrainRoots, 3), L::Lute, B::Light},
        {Raised(SecondStrain(), 3), RaisedRoots(kSecondStrainRoots, 3), L::Flute, B::Full},
        {Ornamented(ThirdStrain()), kThirdStrainRoots, L::Lute, B::Full},
        {Interlude(), kInterludeRoots, L::Bells, B::Light},
        {SecondStrain(), kSecondStrainRoots, L::Lute, B::Light},
        {ThirdStrain(), kThirdStrainRoots, L::Flute, B::Full},
        {Ornamented(a()), kFirstStrainRoots, L::Flute, B::Full},
        {SecondStrain(), kSecondStrainRoots, L::Flute, B::Full},
        {a(), kFirstStrainRoots, L::Flute, B::Full},
        {a(true), kFirstStrainRoots, L::Lute, B::Light},
    };
    if (sections.size() != static_cast<std::size_t>(kSections)) throw std::logic_error("The music's sections do not fill its loop");
    Arranger arranger(rate);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        arranger.Play(sections[i], static_cast<double>(i) * kBar * kBarsPerSection);
    }
    return arranger.Finish();
}

}  // namespace soundgen
