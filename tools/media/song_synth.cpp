/*
 * Renders a song recipe into interleaved stereo samples by adding up synthesized voices.
 * synthesizeSong rejects unusable input, then a SongRenderer works in a fixed order: drums fill
 * the bus and the ducking curve, harmony reads that curve and also feeds a mono echo send, the
 * echo is mixed in, and the edges are faded. The voices share one random generator, so adding,
 * removing or reordering calls that draw from it changes the noise and velocities that follow. The
 * sum is not clipped or levelled here; mastering does that afterwards.
 */
#include "media/song_synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Sixteenth notes of a four-beat bar: the step numbers 0 to 15 in the patterns below rely on it.
constexpr int kStepsPerBar = 16;

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result is at least 0 and below 1.
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }

private:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// Interleaved stereo accumulator; voices that run past the end are cut off there.
struct Bus {
    explicit Bus(std::size_t frameCount) : frames(frameCount), samples(frameCount * 2, 0.0f) {}
    // Does no range check: the voices stop their loops at the end of the song before calling it.
    void add(std::size_t frame, double left, double right) {
        samples[frame * 2] += static_cast<float>(left);
        samples[frame * 2 + 1] += static_cast<float>(right);
    }
    std::size_t frames;
    std::vector<float> samples;
};

// MIDI note 69 is 440 Hz and 12 notes double the frequency, so note 45 gives 110 Hz.
double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// sin(2 pi cycles) from a short odd polynomial on the folded phase: within 4e-6 of std::sin and several
// times faster, which matters for the tens of millions of drum and bass samples of a set.
double sine(double cycles) {
    // Folds the phase into the quarter cycle around zero, where the polynomial is accurate. For
    // 1.7 cycles t is -0.3, mirrored to -0.2, which has the same sine.
    double t = cycles - std::floor(cycles + 0.5);  // -0.5 .. 0.5
    if (t > 0.25)
        t = 0.5 - t;
    else if (t < -0.25)
        t = -0.5 - t;
    const double z = 2.0 * kPi * t;
    const double z2 = z * z;
    return z * (1.0 + z2 * (-1.0 / 6 + z2 * (1.0 / 120 + z2 * (-1.0 / 5040 + z2 * (1.0 / 362880)))));
}

// Band-limited step correction for the naive saw and square.
double polyBlep(double t, double dt) {
    // Just after the jump the correction runs from -1 up to 0 within one sample step; just before
    // it, from 0 up to 1. A saw at phase 0 thus gives -1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The phase runs from 0 to 1 and step is the frequency divided by the sample rate. One subtraction
// is enough to wrap because step stays below 1.
struct Saw {
    double phase = 0.0;
    double step = 0.0;
    double next() {
        double value = 2.0 * phase - 1.0 - polyBlep(phase, step);
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
        return value;
    }
};

struct Square {
    double phase = 0.0;
    double step = 0.0;
    double next() {
        double value = phase < 0.5 ? 1.0 : -1.0;
        value += polyBlep(phase, step);
        // A square has two jumps per cycle: up at phase 0 and down at 0.5. The second correction
        // is therefore taken half a cycle away and with the opposite sign.
        double shifted = phase + 0.5;
        if (shifted >= 1.0) shifted -= 1.0;
        value -= polyBlep(shifted, step);
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
        return value;
    }
};

// Trapezoidal state-variable low-pass: stays stable while its cutoff sweeps.
class LowPass {
public:
    // The tangent grows without bound towards half the sample rate, hence the cap, 19845 Hz at
    // 44100. The filter's memory is left alone, so the cutoff can change during a note. Until the
    // first call the output is zero.
    void set(double cutoffHz, double q, double rate) {
        double g = std::tan(kPi * std::min(cutoffHz, 0.45 * rate) / rate);
        double k = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double process(double v0) {
        double v3 = v0 - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // Both memories are updated after v1 and v2 are computed, since both need the old values.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return v2;
    }

private:
    double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// One-pole high-pass, enough to turn white noise into hats and snare rattle.
class HighPass {
public:
    HighPass(double cutoffHz, double rate) : a_(1.0 - std::exp(-2.0 * kPi * cutoffHz / rate)) {}
    double process(double x) {
        // low_ follows the slow part of the signal, and subtracting it leaves the fast part.
        low_ += a_ * (x - low_);
        return x - low_;
    }

private:
    double a_;
    double low_ = 0.0;
};

// A decaying envelope by repeated multiplication: cheaper than exp() per sample.
struct Decay {
    Decay(double perSecond, double rate) : factor(std::exp(-perSecond / rate)) {}
    // Returns the value before decaying it, so the first sample of a voice gets the full 1.0. At 7
    // per second about 4 percent is left after 0.45 s.
    double next() {
        double v = value;
        value *= factor;
        return v;
    }
    double factor;
    double value = 1.0;
};

// Linear attack, sustain until the note ends, then linear release.
double gateEnvelope(std::size_t i, std::size_t attack, std::size_t length, std::size_t release) {
    // With no attack the division is never reached.
    double a = i < attack ? static_cast<double>(i) / static_cast<double>(attack) : 1.0;
    if (i < length) return a;
    // The release scales the attack value, so a note that ends during its attack fades from the
    // level it had reached.
    return std::max(0.0, a * (1.0 - static_cast<double>(i - length) / static_cast<double>(release)));
}

// Renders one song and is then used up. It keeps a reference to the recipe, which must outlive it.
class SongRenderer {
public:
    SongRenderer(const SongRecipe& recipe, int rate)
        : recipe_(recipe),
          rate_(rate),
          frames_(static_cast<std::size_t>(std::llround(recipe.seconds * rate))),
          bus_(frames_),
          send_(frames_, 0.0f),
          duck_(frames_, 1.0f),
          rng_(recipe.seed),
          stepFrames_(60.0 / recipe.bpm / 4.0 * rate) {}

    std::vector<float> render() {
        // Rounds up so that a partial last bar is filled too: 84 s at 124 bpm is 43.4 bars, so 44
        // are placed and the voices are cut at the end.
        const int bars = static_cast<int>(std::ceil(static_cast<double>(frames_) / (stepFrames_ * kStepsPerBar)));
        // Kicks first: the chords duck under them, which gives the mix its pulse.
        for (int bar = 0; bar < bars; ++bar) placeDrums(bar, bars);
        // A separate pass over all bars, because a pad rings on into the next bar and must find
        // that bar's kicks already in duck_.
        for (int bar = 0; bar < bars; ++bar) placeHarmony(bar, bars);
        // Needs the finished send, and the fade has to follow it so that the echoes fade as well.
        applyDelay();
        fadeEdges();
        // Moves the samples out, so render can be called just once.
        return std::move(bus_.samples);
    }

private:
    enum class Section { Intro, Groove, Break, Full, Outro };

    Section sectionOf(int bar, int bars) const {
        if (bars < 8) return Section::Full;  // short test songs: everything at once
        // Judges a bar by its middle. With 44 bars the intro is bars 0 to 4, the groove 5 to 19,
        // the break 20 to 23, the full section 24 to 39 and the outro 40 to 43.
        double f = (bar + 0.5) / bars;
        if (f < 0.125) return Section::Intro;
        if (f < 0.45) return Section::Groove;
        if (f < 0.55) return Section::Break;
        if (f < 0.9) return Section::Full;
        return Section::Outro;
    }

    // Computed from the start of the song, so the fractions of a step do not build up into drift.
    // At 96 bpm and swing 0.18, step 1 of bar 0 starts at 6890.6 + 1240.3, cut to frame 8130. In
    // the last bar the result may lie past the end.
    std::size_t stepStart(int bar, int step) const {
        double swing = (step % 2 == 1) ? recipe_.swing * stepFrames_ : 0.0;
        return static_cast<std::size_t>((bar * kStepsPerBar + step) * stepFrames_ + swing);
    }

    // Lowers the velocity by at most a tenth and uses up one random number.
    double humanise(double velocity) { return velocity * (0.9 + 0.1 * rng_.uniform()); }

    void placeDrums(int bar, int bars) {
        Section section = sectionOf(bar, bars);
        // The intro is left with hats alone, and the outro keeps its kicks but loses the snares.
        bool kicks = section != Section::Intro && section != Section::Break;
        bool snares = section == Section::Groove || section == Section::Full;
        bool lastBarOfBreak = section == Section::Break && sectionOf(bar + 1, bars) != Section::Break;

        if (kicks) {
            static const std::vector<int> fourOnTheFloor{0, 4, 8, 12}, broken{0, 6, 10}, halfTime{0, 10};
            const std::vector<int>& steps = recipe_.kick == KickPattern::FourOnTheFloor ? fourOnTheFloor
                                            : recipe_.kick == KickPattern::Broken       ? broken
                                                                                        : halfTime;
            for (int step : steps) kick(stepStart(bar, step), humanise(1.0));
        }
        if (snares) {
            if (recipe_.kick == KickPattern::HalfTime) {
                snare(stepStart(bar, 8), humanise(1.0));
            } else {
                snare(stepStart(bar, 4), humanise(1.0));
                snare(stepStart(bar, 12), humanise(1.0));
            }
            // Every eighth bar ends in a short fill on its last two steps.
            if (bar % 8 == 7) {
                snare(stepStart(bar, 14), humanise(0.6));
                snare(stepStart(bar, 15), humanise(0.8));
            }
        }
        // A snare roll leads out of the break, rising evenly from 0.3 at step 8 to 0.79 at step
        // 15.
        if (lastBarOfBreak)
            for (int step = 8; step < kStepsPerBar; ++step) snare(stepStart(bar, step), 0.3 + 0.07 * (step - 8));

        // The break has no hats, but the roll above must still be placed first.
        if (section == Section::Break) return;
        for (int step = 0; step < kStepsPerBar; ++step) {
            switch (recipe_.hats) {
                case HatStyle::Eighths:
                    if (step % 2 == 0) hat(stepStart(bar, step), humanise(step % 4 == 0 ? 0.7 : 0.5), false);
                    break;
                case HatStyle::Sixteenths: hat(stepStart(bar, step), humanise(step % 2 == 0 ? 0.6 : 0.3), false); break;
                case HatStyle::OffbeatOpen:
                    // Open hats fall halfway between the beats and quiet closed ones on the odd
                    // steps; the beats themselves stay free.
                    if (step % 4 == 2)
                        hat(stepStart(bar, step), humanise(0.6), true);
                    else if (step % 2 == 1)
                        hat(stepStart(bar, step), humanise(0.25), false);
                    break;
            }
        }
    }

    int scaleInterval(int degree) const {
        static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
        static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
        const int* scale = recipe_.minor ? minor : major;
        // Degrees from 7 up continue in the next octave: degree 9 in minor is 3 + 12 = 15
        // semitones. A negative degree would read outside the table.
        return scale[degree % 7] + 12 * (degree / 7);
    }

    // Root, third, fifth and the octave, folded into one octave above the key's root so that the
    // chords move smoothly instead of climbing.
    std::vector<int> chordNotes(int degree) const {
        std::vector<int> notes;
        // With root 45 in minor, degree 0 gives 57, 60, 64 and 69. Folding into 60 to 71 lifts 57
        // to 69.
        const int low = recipe_.rootNote + 15;
        for (int offset : {0, 2, 4, 7}) {
            int note = recipe_.rootNote + 12 + scaleInterval(degree + offset);
            while (note >= low + 12) note -= 12;
            while (note < low) note += 12;
            notes.push_back(note);
        }
        std::sort(notes.begin(), notes.end());
        // The octave folds onto the same note as the root, so three notes remain. unique drops
        // only neighbours, hence the sort before it.
        notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
        return notes;
    }

    void placeHarmony(int bar, int bars) {
        Section section = sectionOf(bar, bars);
        const std::vector<int>& progression = recipe_.progression;
        // Dividing by the size needs at least one chord, which synthesizeSong makes sure of.
        int degree = progression[static_cast<std::size_t>(bar) % progression.size()];
        std::vector<int> chord = chordNotes(degree);
        const std::size_t barFrames = static_cast<std::size_t>(stepFrames_ * kStepsPerBar);

        // Without kicks and bass in these sections the chords are played a little louder.
        double chordLevel = section == Section::Intro || section == Section::Break ? 1.2 : 1.0;
        if (recipe_.chords == ChordStyle::Pad) {
            for (int note : chord) pad(stepStart(bar, 0), barFrames, note, chordLevel);
        } else {
            for (int step : {0, 3, 6, 10}) {
                for (int note : chord) stab(stepStart(bar, step), note, humanise(chordLevel));
            }
            // Stabs alone would leave gaps here, so a quiet pad is held under them.
            if (section == Section::Break || section == Section::Intro)
                for (int note : chord) pad(stepStart(bar, 0), barFrames, note, 0.6);
        }

        bool bassline = section == Section::Groove || section == Section::Full || section == Section::Outro;
        if (bassline) {
            // Keeps the bass low: degree 5 in minor is 8 semitones up, over the limit of 7, so it
            // drops to 4 below the key's root.
            int root = recipe_.rootNote + scaleInterval(degree);
            while (root > recipe_.rootNote + 7) root -= 12;
            struct Hit {
                int step;
                // Length is in steps, so notes scale with the tempo, while octave is in semitones,
                // 0 or 12.
                double length;
                int octave;
            };
            static const std::vector<Hit> offbeat{{2, 1.8, 0}, {6, 1.8, 0}, {10, 1.8, 0}, {14, 1.8, 0}};
            static const std::vector<Hit> driving{{0, 1.4, 0}, {2, 1.4, 0},  {4, 1.4, 0},  {6, 1.4, 12},
                                                  {8, 1.4, 0}, {10, 1.4, 0}, {12, 1.4, 0}, {14, 1.4, 12}};
            static const std::vector<Hit> syncopated{
                {0, 2.8, 0}, {3, 2.8, 0}, {6, 3.5, 0}, {10, 1.8, 12}, {12, 3.5, 0}};
            const std::vector<Hit>& hits = recipe_.bass == BassPattern::Offbeat   ? offbeat
                                           : recipe_.bass == BassPattern::Driving ? driving
                                                                                  : syncopated;
            for (const Hit& hit : hits)
                bass(stepStart(bar, hit.step), static_cast<std::size_t>(hit.length * stepFrames_), root + hit.octave,
                     humanise(1.0));
        }

        bool arpeggio = recipe_.arpeggio && (section == Section::Break || section == Section::Full);
        if (arpeggio) {
            // Walks up and down the chord. The modulo turns index 3 into 0 for a chord of three
            // notes, so the order becomes 0, 1, 2, 0, 2, 1, 0, 2.
            static const int order[8] = {0, 1, 2, 3, 2, 1, 0, 2};
            for (int step = 0; step < kStepsPerBar; ++step) {
                int note = chord[static_cast<std::size_t>(order[step % 8]) % chord.size()] + 12;
                pluck(stepStart(bar, step), note, humanise(step % 4 == 0 ? 1.0 : 0.7), step % 2 == 0 ? -0.4 : 0.4);
            }
        }
    }

    void kick(std::size_t start, double velocity) {
        const std::size_t length = static_cast<std::size_t>(0.45 * rate_);
        Decay body(7.0, rate_), pitch(32.0, rate_), click(700.0, rate_);
        double phase = 0.0;
        // The chords duck under each kick and recover over about a beat.
        Decay duck(9.0, rate_);
        for (std::size_t i = 0; i < length && start + i < frames_; ++i) {
            // The pitch falls quickly from 163 Hz to 48 Hz, which gives the thump.
            double hz = 48.0 + 115.0 * pitch.next();
            // The phase is summed up sample by sample because the frequency changes; multiplying
            // it by the time would bend the pitch wrongly.
            phase += hz / rate_;
            double s = velocity * (0.95 * sine(phase) * body.next() + 0.25 * rng_.noise() * click.next());
            bus_.add(start + i, s, s);
            float d = static_cast<float>(1.0 - 0.6 * duck.next());
            // Where two kicks overlap, the deeper duck wins instead of both multiplying. The gain
            // is 0.4 at the hit and about 0.76 after 0.1 s.
            duck_[start + i] = std::min(duck_[start + i], d);
        }
    }

    void snare(std::size_t start, double velocity) {
        const std::size_t length = static_cast<std::size_t>(0.3 * rate_);
        Decay tone(22.0, rate_), rattle(14.0, rate_);
        HighPass highPass(1500.0, rate_);
        for (std::size_t i = 0; i < length && start + i < frames_; ++i) {
            double t = static_cast<double>(i) / rate_;
            // These two frequencies are constant, so the phase can come straight from the time.
            double body = (0.45 * sine(185.0 * t) + 0.2 * sine(330.0 * t)) * tone.next();
            double noise = 0.55 * highPass.process(rng_.noise()) * rattle.next();
            double s = velocity * (body + noise);
            bus_.add(start + i, s * 0.95, s);
        }
    }

    void hat(std::size_t start, double velocity, bool open) {
        const std::size_t length = static_cast<std::size_t>((open ? 0.28 : 0.06) * rate_);
        Decay decay(open ? 11.0 : 70.0, rate_);
        // Two filters in series cut the lows more steeply than one, leaving a thin hiss.
        HighPass first(6500.0, rate_), second(6500.0, rate_);
        for (std::size_t i = 0; i < length && start + i < frames_; ++i) {
            double s = 0.32 * velocity * second.process(first.process(rng_.noise())) * decay.next();
            bus_.add(start + i, s * 0.75, s);
        }
    }

    void bass(std::size_t start, std::size_t length, int note, double velocity) {
        const std::size_t attack = static_cast<std::size_t>(0.004 * rate_);
        const std::size_t release = static_cast<std::size_t>(0.03 * rate_);
        const double hz = noteHz(note);
        Saw saw{0.0, hz / rate_};
        double subPhase = 0.0;
        LowPass filter;
        Decay sweep(14.0, rate_);
        for (std::size_t i = 0; i < length + release && start + i < frames_; ++i) {
            double cutoff = (110.0 + 950.0 * sweep.next()) * recipe_.brightness;
            // The tangent in set is costly, so the filter follows the sweep every 16 samples.
            // Sample 0 is included, since the filter is silent until set.
            if (i % 16 == 0) filter.set(cutoff, 1.3, rate_);
            // The sine has the same pitch as the saw and fills in the fundamental. Its phase may
            // grow freely because sine folds it.
            subPhase += hz / rate_;
            double raw = 0.6 * saw.next() + 0.7 * sine(subPhase);
            double s = 0.55 * velocity * filter.process(raw) * gateEnvelope(i, attack, length, release);
            bus_.add(start + i, s, s);
        }
    }

    // Two detuned saws per side make the chords wide without any stereo effect.
    struct Detuned {
        Detuned(double hz, double rate) {
            // Hundredths of a semitone: the first two saws go left, the last two right, with
            // mirrored detuning.
            const double cents[4] = {-9.0, 4.0, 9.0, -4.0};
            for (int k = 0; k < 4; ++k) saws[k].step = hz * std::pow(2.0, cents[k] / 1200.0) / rate;
            // Spread starting phases keep the four saws from jumping together on the first sample.
            for (int k = 0; k < 4; ++k) saws[k].phase = 0.25 * k;
        }
        Saw saws[4];
    };

    void pad(std::size_t start, std::size_t length, int note, double level) {
        const std::size_t attack = static_cast<std::size_t>(0.08 * rate_);
        const std::size_t release = static_cast<std::size_t>(0.35 * rate_);
        Detuned voice(noteHz(note), rate_);
        LowPass left, right;
        left.set(1500.0 * recipe_.brightness, 0.8, rate_);
        right.set(1500.0 * recipe_.brightness, 0.8, rate_);
        for (std::size_t i = 0; i < length + release && start + i < frames_; ++i) {
            // Ducking is part of the gain, so the echo send below is ducked too.
            double g = 0.1 * level * gateEnvelope(i, attack, length, release) * duck_[start + i];
            double l = left.process(voice.saws[0].next() + voice.saws[1].next());
            double r = right.process(voice.saws[2].next() + voice.saws[3].next());
            bus_.add(start + i, g * l, g * r);
            send_[start + i] += static_cast<float>(0.2 * g * (l + r));
        }
    }

    void stab(std::size_t start, int note, double level) {
        const std::size_t length = static_cast<std::size_t>(0.35 * rate_);
        Detuned voice(noteHz(note), rate_);
        LowPass left, right;
        Decay amp(7.0, rate_), sweep(12.0, rate_);
        for (std::size_t i = 0; i < length && start + i < frames_; ++i) {
            if (i % 16 == 0) {
                // Reads the sweep without advancing it; next is called once per sample further
                // down, so the decay keeps its speed.
                double cutoff = (500.0 + 3200.0 * sweep.value) * recipe_.brightness;
                left.set(cutoff, 1.0, rate_);
                right.set(cutoff, 1.0, rate_);
            }
            sweep.next();
            // A rise over 2 ms, about 88 samples at 44100 Hz, avoids a click at the start.
            double attack = std::min(1.0, static_cast<double>(i) / (0.002 * rate_));
            double g = 0.12 * level * amp.next() * attack * duck_[start + i];
            double l = left.process(voice.saws[0].next() + voice.saws[1].next());
            double r = right.process(voice.saws[2].next() + voice.saws[3].next());
            bus_.add(start + i, g * l, g * r);
            send_[start + i] += static_cast<float>(0.35 * g * (l + r));
        }
    }

    void pluck(std::size_t start, int note, double level, double pan) {
        const std::size_t length = static_cast<std::size_t>(0.25 * rate_);
        Square square{0.0, noteHz(note) / rate_};
        LowPass filter;
        Decay amp(10.0, rate_), sweep(16.0, rate_);
        for (std::size_t i = 0; i < length && start + i < frames_; ++i) {
            if (i % 16 == 0) filter.set((700.0 + 4200.0 * sweep.value) * recipe_.brightness, 0.9, rate_);
            sweep.next();
            double attack = std::min(1.0, static_cast<double>(i) / (0.002 * rate_));
            double s = 0.06 * level * filter.process(square.next()) * amp.next() * attack;
            // A pan of -0.4 gives 1.4 on the left and 0.6 on the right, so the sum of both sides
            // stays the same.
            bus_.add(start + i, s * (1.0 - pan), s * (1.0 + pan));
            send_[start + i] += static_cast<float>(0.8 * s);
        }
    }

    // A ping-pong echo a dotted eighth late, darker on each repeat.
    void applyDelay() {
        const std::size_t delay = static_cast<std::size_t>(stepFrames_ * 3.0);
        // A delay of zero would make the modulo below divide by zero.
        if (delay == 0) return;
        std::vector<float> left(delay, 0.0f), right(delay, 0.0f);
        const double feedback = 0.42;
        HighPass leftLow(150.0, rate_), rightLow(150.0, rate_);
        double leftDamp = 0.0, rightDamp = 0.0;
        const double damp = 1.0 - std::exp(-2.0 * kPi * 3500.0 / rate_);
        for (std::size_t i = 0; i < frames_; ++i) {
            std::size_t k = i % delay;
            // Each slot is read before it is overwritten, so it holds what was stored exactly
            // delay frames earlier.
            double outLeft = left[k], outRight = right[k];
            leftDamp += damp * (outLeft - leftDamp);
            rightDamp += damp * (outRight - rightDamp);
            // The send enters on the left and each side feeds the other: the first echo is left,
            // the second right at 0.42, the third left at about 0.18, before damping. Feedback
            // below 1 makes them die out.
            left[k] = static_cast<float>(send_[i] + feedback * rightDamp);
            right[k] = static_cast<float>(feedback * leftDamp);
            // The output takes the undamped echo, so the first repeat is still bright, and cuts
            // its lows to keep the bass clear.
            bus_.add(i, 0.5 * leftLow.process(outLeft), 0.5 * rightLow.process(outRight));
        }
    }

    void fadeEdges() {
        // Both fades are limited to the song's length, so a very short song stays inside the
        // buffer.
        const std::size_t fadeIn = std::min<std::size_t>(frames_, static_cast<std::size_t>(0.01 * rate_));
        const std::size_t fadeOut =
            std::min<std::size_t>(frames_, static_cast<std::size_t>(std::min(3.0, 0.15 * recipe_.seconds) * rate_));
        for (std::size_t i = 0; i < fadeIn; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(fadeIn);
            bus_.samples[2 * i] *= g;
            bus_.samples[2 * i + 1] *= g;
        }
        for (std::size_t i = 0; i < fadeOut; ++i) {
            // Counts back from the last frame, which gets gain 0. An empty song has no fade
            // frames, so the subtraction cannot wrap.
            std::size_t frame = frames_ - 1 - i;
            float g = static_cast<float>(i) / static_cast<float>(fadeOut);
            bus_.samples[2 * frame] *= g;
            bus_.samples[2 * frame + 1] *= g;
        }
    }

    const SongRecipe& recipe_;
    const double rate_;
    // Must stay declared before the three buffers, which are sized from it when members are
    // initialized in this order.
    const std::size_t frames_;
    Bus bus_;
    std::vector<float> send_;
    // A gain per frame, 1 where no kick is sounding.
    std::vector<float> duck_;
    Rng rng_;
    const double stepFrames_;
};

}  // namespace

std::vector<float> synthesizeSong(const SongRecipe& recipe, int sampleRate) {
    // An empty result marks unusable input; writeSampleSong reports it as an error.
    if (recipe.seconds <= 0.0 || sampleRate <= 0 || recipe.progression.empty()) return {};
    return SongRenderer(recipe, sampleRate).render();
}
