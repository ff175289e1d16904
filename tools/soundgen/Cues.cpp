/*
 * Builds short sound effects out of synthesised bells, brass, drums, plucked strings and noise,
 * and lists them by name. A cue function takes the sample rate, mixes its voices into one buffer
 * at start times given in seconds, and returns it. All but Button and Swoosh then resize the
 * buffer to a set length, which cuts longer tails and pads shorter ones with silence. Cues with
 * random parts seed a generator of their own with a fixed number, so one cue can't disturb
 * another, but reordering the draws within a cue changes its sound. SoundCues is the one way in
 * from outside.
 */
#include "Cues.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"
#include "Voices.h"

namespace soundgen {
namespace {

// Notes as semitones from A4.
constexpr double C3 = -21, D3 = -19, Eb3 = -18, G3 = -14, A3 = -12;
// Twelve steps make an octave, so adding 12 to a note raises it by one. C4 at -9 is 440 *
// 2^(-9/12), about 261.6 Hz.
constexpr double C4 = -9, D4 = -7, E4 = -5, G4 = -2;
constexpr double C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12;
constexpr double C6 = 15, D6 = 17, E6 = 19, G6 = 22, A6 = 24, C7 = 27, E7 = 31;

// A soft mallet tone: a strong fundamental with a few quickly dying overtones.
Samples Mallet(int rate, double note, double seconds, double decay) {
    // The overtones' decays are fractions of the main one, so a longer tone keeps its character: a
    // decay of 0.4 gives 0.12, 0.06 and 0.02 for the upper three.
    return Additive(
        rate, NoteHz(note), seconds, 0.003,
        {{1.0, 1.0, decay}, {3.0, 0.25, decay * 0.3}, {4.0, 0.15, decay * 0.15}, {9.8, 0.05, decay * 0.05}});
}

// A small coin's clink: a high, thin and inharmonic ring.
Samples Clink(int rate, double freqHz, double seconds) {
    // Takes a frequency and not a note. The ratios aren't whole numbers, so the partials don't
    // blend into a clear pitch: 3000 Hz also sounds at 4560, 7110 and 9330.
    return Additive(rate, freqHz, seconds, 0.0005,
                    {{1.0, 1.0, 0.08}, {1.52, 0.6, 0.06}, {2.37, 0.4, 0.04}, {3.11, 0.2, 0.03}});
}

// A sharp click of wood or metal: a burst of band-limited noise.
Samples Click(int rate, double centreHz, double decay, Rng& rng) {
    // The length follows the decay, so 0.006 gives a burst of 0.036 seconds. The caller's
    // generator moves on with each click, so two with equal settings still differ.
    return BandNoise(
        rate, decay * 6.0, [centreHz](double) { return centreHz; },
        [decay](double t) { return AttackDecay(t, 0.0003, decay); }, 1.2, rng);
}

// Four bells climb 0.08 seconds apart, then a chord lands at 0.36.
Samples Achievement(int rate) {
    Samples out;
    const double arpeggio[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        MixAt(out, Bell(rate, NoteHz(arpeggio[i]), 1.0, 0.45), 0.08 * i, rate, 0.6f);
    }
    MixAt(out, Bell(rate, NoteHz(E6), 0.95, 0.5), 0.36, rate, 0.45f);
    MixAt(out, Bell(rate, NoteHz(G6), 0.95, 0.5), 0.36, rate, 0.4f);
    MixAt(out, Mallet(rate, C4, 0.95, 0.4), 0.36, rate, 0.5f);
    // The chord's bells would last until 1.31, so this trims the last hundredth of a second.
    out.resize(SampleCount(1.3, rate), 0.0f);
    return out;
}

// The same pair of tones struck twice. The second starts at 0.15 and lasts 0.4, which ends exactly
// at the cue's length of 0.55.
Samples Alert(int rate) {
    Samples out;
    for (int i = 0; i < 2; ++i) {
        MixAt(out, Bell(rate, NoteHz(E6), 0.4, 0.12), 0.15 * i, rate, 0.7f);
        MixAt(out, Mallet(rate, A5, 0.4, 0.1), 0.15 * i, rate, 0.5f);
    }
    out.resize(SampleCount(0.55, rate), 0.0f);
    return out;
}

// A single drum hit whose pitch drops from 1100 to 700 Hz, too quickly to be heard as a note. It
// needs no mixing or resizing, as the drum already has the cue's length.
Samples Button(int rate) {
    Rng rng(11);
    DrumParams wood;
    wood.startHz = 1100.0;
    wood.endHz = 700.0;
    wood.sweep = 0.01;
    wood.decay = 0.018;
    wood.noise = 0.35;
    wood.noiseCutoff = 4000.0;
    wood.noiseDecay = 0.004;
    return Drum(rate, 0.1, wood, rng);
}

Samples CashRegister(int rate) {
    Rng rng(23);
    Samples out;
    // Three keys pressed, then the drawer rolling out, then the bell and the coins.
    for (int i = 0; i < 3; ++i) {
        // Every key is a bright click with a duller one 4 milliseconds later. The bright one rises
        // by 300 Hz per key: 2200, 2500, 2800.
        MixAt(out, Click(rate, 2200.0 + 300.0 * i, 0.006, rng), 0.11 * i, rate, 0.8f);
        MixAt(out, Click(rate, 700.0, 0.012, rng), 0.11 * i + 0.004, rate, 0.5f);
    }
    // The drawer's noise climbs from 500 to 770 Hz. Its half-sine loudness is zero at both ends,
    // so it starts and stops without a click, and it runs to 0.63, under the first strokes of the
    // bell.
    MixAt(out,
          BandNoise(
              rate, 0.3, [](double t) { return 500.0 + 900.0 * t; },
              [](double t) { return 0.5 * std::sin(kPi * t / 0.3); }, 2.0, rng),
          0.33, rate);
    MixAt(out, Bell(rate, NoteHz(C7), 0.85, 0.35), 0.55, rate, 0.55f);
    MixAt(out, Bell(rate, NoteHz(E7), 0.85, 0.32), 0.56, rate, 0.45f);
    // Nine coins at slightly uneven times. Their level falls from 0.25 to 0.25 * 0.36 = 0.09, so
    // the shower dies away by itself.
    for (int i = 0; i < 9; ++i) {
        const double at = 0.6 + 0.05 * i + 0.02 * rng.Uniform();
        MixAt(out, Clink(rate, 3000.0 + 2500.0 * rng.Uniform(), 0.25), at, rate, 0.25f * (1.0f - 0.08f * i));
    }
    out.resize(SampleCount(1.4, rate), 0.0f);
    return out;
}

// Strings together separate drum hits, each with new noise, timing and strength, as identical
// copies would sound like a machine.
Samples Drumroll(int rate) {
    Rng rng(37);
    Samples out;
    DrumParams snare;
    snare.startHz = 260.0;
    snare.endHz = 190.0;
    snare.decay = 0.035;
    snare.noise = 2.5;
    snare.noiseCutoff = 5500.0;
    snare.noiseDecay = 0.045;
    const double step = 1.0 / 30.0;
    // At 30 strokes a second, the last with i * step below 0.92 is i = 27, which makes 28 strokes.
    for (int i = 0; i * step < 0.92; ++i) {
        // Shifts a stroke slightly off the beat. The shift can be negative, so the first one is
        // held at zero below; a sound can't start before the buffer does.
        const double t = i * step + 0.004 * rng.Bipolar();
        // Grows from 0.3 to about 0.99. The even strokes are a little louder than the odd ones,
        // like a stronger and a weaker hand.
        const double crescendo = 0.3 + 0.7 * (i * step / 0.92);
        const double hand = (i % 2 == 0) ? 1.0 : 0.85;
        MixAt(out, Drum(rate, 0.12, snare, rng), std::max(0.0, t), rate,
              static_cast<float>(crescendo * hand * (0.9 + 0.1 * rng.Uniform())));
    }
    out.resize(SampleCount(1.0, rate), 0.0f);
    return out;
}

Samples Error(int rate) {
    Samples out;
    BrassParams buzz;
    buzz.attack = 0.008;
    buzz.release = 0.03;
    buzz.brightness = 5.0;
    buzz.vibratoDepth = 0.0;
    for (int i = 0; i < 2; ++i) {
        MixAt(out, Brass(rate, NoteHz(D3), 0.12, buzz), 0.16 * i, rate, 0.6f);
        // Six semitones above the first note is a tritone, a harsh interval that makes the buzz
        // sound wrong.
        MixAt(out, Brass(rate, NoteHz(D3 + 6), 0.12, buzz), 0.16 * i, rate, 0.4f);
    }
    out.resize(SampleCount(0.35, rate), 0.0f);
    return out;
}

// Four brass notes, each doubled an octave higher by a plucked string. The last is the longest and
// gets two more horns that fill out a C minor chord.
Samples GameOver(int rate) {
    Rng rng(41);
    Samples out;
    BrassParams horn;
    horn.attack = 0.08;
    horn.release = 0.25;
    horn.brightness = 3.0;
    horn.vibratoDepth = 0.003;
    // A falling minor line that sinks onto the home note and fades.
    const double line[] = {G3, Eb3, D3, C3};
    const double lengths[] = {0.55, 0.55, 0.55, 1.3};
    double at = 0.0;
    PluckParams lute;
    lute.ring = 1.6;
    lute.brightness = 0.45;
    for (int i = 0; i < 4; ++i) {
        MixAt(out, Brass(rate, NoteHz(line[i]), lengths[i], horn), at, rate, 0.5f);
        MixAt(out, Pluck(rate, NoteHz(line[i] + 12), lengths[i] + 0.2, lute, rng), at, rate, 0.45f);
        // Gives starts at 0, 0.58, 1.16 and 1.74.
        at += lengths[i] + 0.03;
    }
    // 1.74 is the start of the last note in the loop above, written out; if `lengths` or the gap
    // changes, this line and the next must change too.
    MixAt(out, Brass(rate, NoteHz(C3 - 12), 1.3, horn), 1.74, rate, 0.35f);
    MixAt(out, Brass(rate, NoteHz(Eb3), 1.3, horn), 1.74, rate, 0.2f);
    out.resize(SampleCount(3.0, rate), 0.0f);
    // Has to follow the resize. Notes still sound at 3.0, and a fade made before the cut would lie
    // partly in the piece that is cut off.
    FadeEdges(out, rate, 0.0, 0.4);
    return out;
}

// Three short calls on one note, 0.15 apart, lead to a held C major chord with a drum on the
// fourth beat at 0.45.
Samples GuildLevelUp(int rate) {
    Rng rng(43);
    Samples out;
    BrassParams trumpet;
    trumpet.attack = 0.02;
    trumpet.release = 0.04;
    trumpet.brightness = 10.0;
    trumpet.glideSemitones = -0.6;
    for (int i = 0; i < 3; ++i) {
        MixAt(out, Brass(rate, NoteHz(G4), 0.12, trumpet), 0.15 * i, rate, 0.45f);
    }
    // A copy, so attack, brightness and glide stay as in the short calls; only the release and
    // vibrato change.
    BrassParams held = trumpet;
    held.release = 0.5;
    held.vibratoDepth = 0.005;
    const double chord[] = {C4, E4, G4, C5};
    for (double note : chord) {
        MixAt(out, Brass(rate, NoteHz(note), 1.5, held), 0.45, rate, 0.3f);
    }
    DrumParams timpani;
    timpani.startHz = 110.0;
    timpani.endHz = 98.0;
    timpani.sweep = 0.1;
    timpani.decay = 0.4;
    timpani.noise = 0.2;
    MixAt(out, Drum(rate, 1.0, timpani, rng), 0.45, rate, 0.6f);
    for (int i = 0; i < 5; ++i) {
        // i / 2 is a whole-number division, so the bells lie 0, 12, 4, 16 and 8 semitones above
        // C6: they leap between octaves while the line climbs.
        MixAt(out, Bell(rate, NoteHz(C6 + 12.0 * (i % 2) + 4.0 * (i / 2)), 0.9, 0.35), 0.5 + 0.09 * i, rate, 0.18f);
    }
    out.resize(SampleCount(2.0, rate), 0.0f);
    FadeEdges(out, rate, 0.0, 0.3);
    return out;
}

Samples Investigate(int rate) {
    Rng rng(47);
    Samples out;
    // A rising shimmer of a pentatonic scale over a brightening wash of air.
    const double scale[] = {C5, D5, E5, G5, A5, C6, D6, E6, G6, A6, C7};
    // The count must match the array. The last note starts at 0.45 and would end at 0.95, so the
    // resize to 0.9 trims it.
    for (int i = 0; i < 11; ++i) {
        MixAt(out, Bell(rate, NoteHz(scale[i]), 0.5, 0.18), 0.045 * i, rate, 0.3f);
    }
    // The noise rises from 1500 to 7100 Hz over 0.8 seconds and swells and fades along a half
    // sine.
    MixAt(out,
          BandNoise(
              rate, 0.8, [](double t) { return 1500.0 + 7000.0 * t; },
              [](double t) { return 0.35 * std::sin(kPi * t / 0.8); }, 3.0, rng),
          0.0, rate);
    out.resize(SampleCount(0.9, rate), 0.0f);
    return out;
}

// Falls five semitones, from D4 to A3, and the lower note is the louder. Positive is its
// counterpart and rises seven, from C5 to G5.
Samples Negative(int rate) {
    Samples out;
    MixAt(out, Mallet(rate, D4, 0.3, 0.12), 0.0, rate, 0.7f);
    MixAt(out, Mallet(rate, A3, 0.3, 0.15), 0.14, rate, 0.8f);
    out.resize(SampleCount(0.45, rate), 0.0f);
    return out;
}

// Two bells rise from G5 to C6. The click gives the first a crisp start, and a mallet an octave
// lower adds body to the second.
Samples Objective(int rate) {
    Rng rng(53);
    Samples out;
    MixAt(out, Click(rate, 3000.0, 0.004, rng), 0.0, rate, 0.5f);
    MixAt(out, Bell(rate, NoteHz(G5), 0.6, 0.25), 0.0, rate, 0.6f);
    MixAt(out, Bell(rate, NoteHz(C6), 0.62, 0.3), 0.12, rate, 0.7f);
    MixAt(out, Mallet(rate, C5, 0.6, 0.2), 0.12, rate, 0.4f);
    out.resize(SampleCount(0.75, rate), 0.0f);
    return out;
}

Samples PageTurn(int rate) {
    Rng rng(59);
    // The centre climbs from 1800 to 4800 Hz in 0.15 seconds and then sinks to 2800 by the end;
    // both halves meet at 4800, so the sweep has no jump. Loudness peaks a little earlier, at
    // 0.12, and then dies away to about 2% at 0.4.
    Samples out = BandNoise(
        rate, 0.4, [](double t) { return t < 0.15 ? 1800.0 + 20000.0 * t : 4800.0 - 8000.0 * (t - 0.15); },
        [](double t) { return t < 0.12 ? t / 0.12 : std::exp(-(t - 0.12) / 0.07); }, 0.9, rng);
    // The paper crackles a little as it bends.
    for (int i = 0; i < 7; ++i) {
        MixAt(out, Click(rate, 3500.0 + 2500.0 * rng.Uniform(), 0.002, rng), 0.03 + 0.03 * i + 0.01 * rng.Uniform(),
              rate, 0.5f);
    }
    out.resize(SampleCount(0.4, rate), 0.0f);
    return out;
}

Samples Positive(int rate) {
    Samples out;
    MixAt(out, Mallet(rate, C5, 0.3, 0.12), 0.0, rate, 0.7f);
    MixAt(out, Mallet(rate, G5, 0.33, 0.16), 0.1, rate, 0.7f);
    // A quiet bell an octave above the second note adds sparkle without being heard as a note of
    // its own.
    MixAt(out, Bell(rate, NoteHz(G6), 0.3, 0.08), 0.1, rate, 0.15f);
    out.resize(SampleCount(0.45, rate), 0.0f);
    return out;
}

// Three quick notes of a C major chord lead up to the held one at 0.3, where the tune's next beat
// falls.
Samples QuestComplete(int rate) {
    Rng rng(61);
    Samples out;
    BrassParams trumpet;
    trumpet.attack = 0.015;
    trumpet.release = 0.03;
    trumpet.brightness = 9.0;
    const double rise[] = {C5, E5, G5};
    for (int i = 0; i < 3; ++i) {
        MixAt(out, Brass(rate, NoteHz(rise[i]), 0.1, trumpet), 0.1 * i, rate, 0.45f);
    }
    BrassParams held = trumpet;
    held.release = 0.35;
    held.vibratoDepth = 0.005;
    MixAt(out, Brass(rate, NoteHz(C5 + 12), 0.9, held), 0.3, rate, 0.4f);
    MixAt(out, Brass(rate, NoteHz(G4), 0.9, held), 0.3, rate, 0.3f);
    MixAt(out, Brass(rate, NoteHz(E4), 0.9, held), 0.3, rate, 0.3f);
    // Noise around a fixed 7000 Hz that starts at once and dies away, like a cymbal struck with
    // the chord.
    MixAt(out,
          BandNoise(
              rate, 0.9, [](double) { return 7000.0; }, [](double t) { return 0.3 * AttackDecay(t, 0.005, 0.3); }, 0.7,
              rng),
          0.3, rate);
    out.resize(SampleCount(1.3, rate), 0.0f);
    return out;
}

// Four brass notes step down a semitone at a time from G3. The last starts at 0.81, three times
// the spacing of 0.27, so a change to the spacing must be made there as well.
Samples QuestLose(int rate) {
    Samples out;
    BrassParams trombone;
    trombone.attack = 0.04;
    trombone.release = 0.08;
    trombone.brightness = 6.0;
    trombone.glideSemitones = 0.5;
    const double fall[] = {G3, G3 - 1, G3 - 2};
    for (int i = 0; i < 3; ++i) {
        MixAt(out, Brass(rate, NoteHz(fall[i]), 0.24, trombone), 0.27 * i, rate, 0.6f);
    }
    BrassParams last = trombone;
    last.release = 0.2;
    last.vibratoDepth = 0.02;  // the sad wobble at the end
    MixAt(out, Brass(rate, NoteHz(G3 - 3), 0.5, last), 0.81, rate, 0.6f);
    out.resize(SampleCount(1.35, rate), 0.0f);
    return out;
}

Samples QuestWin(int rate) {
    Rng rng(67);
    Samples out;
    BrassParams trumpet;
    trumpet.attack = 0.015;
    trumpet.release = 0.03;
    trumpet.brightness = 10.0;
    // A short pick-up note that leads into the chord at 0.11.
    MixAt(out, Brass(rate, NoteHz(G4), 0.09, trumpet), 0.0, rate, 0.4f);
    BrassParams held = trumpet;
    held.release = 0.4;
    held.vibratoDepth = 0.005;
    const double chord[] = {C4, E4, G4, C5, E5};
    for (double note : chord) {
        // Five notes sound at once, so each is mixed lower than the single note before them.
        MixAt(out, Brass(rate, NoteHz(note), 0.8, held), 0.11, rate, 0.25f);
    }
    MixAt(out, Bell(rate, NoteHz(C6), 0.8, 0.4), 0.11, rate, 0.2f);
    MixAt(out, Bell(rate, NoteHz(G6), 0.8, 0.3), 0.11, rate, 0.15f);
    out.resize(SampleCount(1.0, rate), 0.0f);
    return out;
}

// A low thump falling from 140 to 55 Hz, with a click 2 milliseconds later for the hard edge of
// the stamp.
Samples Stamp(int rate) {
    Rng rng(71);
    Samples out;
    DrumParams thump;
    thump.startHz = 140.0;
    thump.endHz = 55.0;
    thump.sweep = 0.02;
    thump.decay = 0.07;
    thump.noise = 0.9;
    thump.noiseCutoff = 1600.0;
    thump.noiseDecay = 0.025;
    MixAt(out, Drum(rate, 0.3, thump, rng), 0.0, rate);
    MixAt(out, Click(rate, 1200.0, 0.01, rng), 0.002, rate, 0.6f);
    out.resize(SampleCount(0.3, rate), 0.0f);
    return out;
}

Samples Store(int rate) {
    Rng rng(73);
    Samples out;
    // The shop door's bell, twice, and a coin on the counter.
    MixAt(out, Bell(rate, NoteHz(E6), 0.7, 0.3), 0.0, rate, 0.6f);
    MixAt(out, Bell(rate, NoteHz(C6), 0.68, 0.35), 0.12, rate, 0.6f);
    MixAt(out, Clink(rate, 3900.0, 0.3), 0.3, rate, 0.3f);
    MixAt(out, Clink(rate, 4400.0, 0.3), 0.36, rate, 0.2f);
    out.resize(SampleCount(0.8, rate), 0.0f);
    return out;
}

Samples Swoosh(int rate) {
    Rng rng(79);
    // The centre rises with the square of time, from 350 to 4550 Hz, so it speeds up towards the
    // end.
    Samples out = BandNoise(
        rate, 0.3, [](double t) { return 350.0 + 4200.0 * (t / 0.3) * (t / 0.3); },
        [](double t) {
            // The power of 0.7 moves the peak forward from the middle to about 0.11 seconds.
            // Squaring the sine makes the sound rise from silence and return to it gently.
            const double hump = std::sin(kPi * std::pow(t / 0.3, 0.7));
            return hump * hump;
        },
        2.2, rng);
    return out;
}

Samples TreasureCoin(int rate) {
    Rng rng(83);
    Samples out;
    // A small cascade of coins tumbling onto a pile, thinning out as it settles.
    double at = 0.0;
    for (int i = 0; i < 14; ++i) {
        MixAt(out, Clink(rate, 2600.0 + 2800.0 * rng.Uniform(), 0.3), at, rate, 0.45f * (1.0f - 0.045f * i));
        // The gaps widen by 4 milliseconds per coin on top of a random part, while the level drops
        // from 0.45 to about 0.19. The total length varies with the draws, and the resize below
        // settles it at 0.9.
        at += 0.025 + 0.035 * rng.Uniform() + 0.004 * i;
    }
    MixAt(out, Bell(rate, NoteHz(E6), 0.6, 0.25), 0.0, rate, 0.25f);
    out.resize(SampleCount(0.9, rate), 0.0f);
    return out;
}

Samples TreasureFound(int rate) {
    Rng rng(89);
    Samples out;
    PluckParams harp;
    harp.ring = 1.2;
    harp.brightness = 0.55;
    harp.position = 0.3;
    const double arpeggio[] = {C4, G4, C5, E5, G5, C6, E6};
    for (int i = 0; i < 7; ++i) {
        // Each string starts 0.04 later and is 0.04 shorter than the one before, so all of them
        // end together at 1.1.
        MixAt(out, Pluck(rate, NoteHz(arpeggio[i]), 1.1 - 0.04 * i, harp, rng), 0.04 * i, rate, 0.5f);
    }
    MixAt(out, Bell(rate, NoteHz(C7), 0.9, 0.4), 0.3, rate, 0.2f);
    MixAt(out, Bell(rate, NoteHz(G6), 0.9, 0.4), 0.32, rate, 0.2f);
    MixAt(out,
          BandNoise(
              rate, 0.9, [](double t) { return 5000.0 + 3000.0 * t; },
              [](double t) { return 0.2 * std::sin(kPi * t / 0.9); }, 2.0, rng),
          0.25, rate);
    out.resize(SampleCount(1.2, rate), 0.0f);
    // The second bell would sound until 1.22, so the end is faded over 0.2 seconds to hide the cut
    // at 1.2.
    FadeEdges(out, rate, 0.0, 0.2);
    return out;
}

// A tiny tick of 0.06 seconds: two partials an octave apart that die within milliseconds, with a
// faint click on top.
Samples Word(int rate) {
    Rng rng(97);
    Samples out = Additive(rate, 1400.0, 0.06, 0.001, {{1.0, 1.0, 0.012}, {2.0, 0.3, 0.006}});
    MixAt(out, Click(rate, 3000.0, 0.002, rng), 0.0, rate, 0.3f);
    out.resize(SampleCount(0.06, rate), 0.0f);
    return out;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A new cue needs its function above and a row here; a function without a row can't be
// reached from outside.
const std::vector<Cue>& SoundCues() {
    static const std::vector<Cue> cues = {
        {"achievement", Achievement, -3.0},
        {"alert", Alert, -3.0},
        {"button", Button, -4.0},
        {"cashregister", CashRegister, -3.0},
        {"drumroll", Drumroll, -3.0},
        {"error", Error, -3.0},
        {"gameover", GameOver, -3.0},
        {"guildlevelup", GuildLevelUp, -3.0},
        {"investigate", Investigate, -3.0},
        {"negative", Negative, -3.0},
        {"objective", Objective, -3.0},
        {"pageturn", PageTurn, -3.0},
        {"positive", Positive, -3.0},
        {"questcomplete", QuestComplete, -3.0},
        {"questlose", QuestLose, -3.0},
        {"questwin", QuestWin, -3.0},
        {"stamp", Stamp, -3.0},
        {"store", Store, -3.0},
        {"swoosh", Swoosh, -3.0},
        {"treasurecoin", TreasureCoin, -3.0},
        {"treasurefound", TreasureFound, -3.0},
        {"word", Word, -6.0},
    };
    return cues;
}

}  // namespace soundgen
