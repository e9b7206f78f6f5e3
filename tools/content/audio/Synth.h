/*
 * Provides the parts from which sounds are built: a seeded generator, a sample buffer, an
 * envelope, oscillators, a filter, drum voices and a general note. The voices add into a Track, so
 * layers mix in place and may overlap, and normalize() belongs after the last layer. Noise voices
 * draw from a generator passed by reference, so the order of calls affects the result. Oscillators
 * take phase in cycles, not radians, and callers accumulate it so that pitch can move without
 * clicks.
 */
#pragma once
// Small deterministic synthesis toolkit for the generated sounds and songs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content::audio {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// xorshift64*: the same seed gives the same sounds on every machine.
class Rng {
  public:
    // Multiplying spreads small seeds such as 11 and 12 far apart. Xorshift can never leave a
    // state of zero, so zero is replaced by 1.
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {
        if (s_ == 0) s_ = 1;
    }
    uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result reaches 0 but never 1.
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return uniform() * 2.0 - 1.0; }
    // Both ends are included: range(0, 3) gives 0 to 3. hi must not be below lo, since a span of
    // zero would divide by zero.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool chance(double p) { return uniform() < p; }

  private:
    uint64_t s_;
};

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz. Fractions are allowed, which glides
// and vibrato rely on.
inline double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Mono or interleaved-free stereo buffer; samples are floats around [-1, 1].
struct Track {
    int channels = 1;
    std::vector<float> l, r; // r unused for mono
    Track() = default;
    Track(int ch, double seconds) : channels(ch) {
        // The extra frame means a buffer is never empty, even for a zero or negative length; half
        // a second gives 22051 frames.
        auto n = static_cast<size_t>(std::max(0.0, seconds) * kRate) + 1;
        l.assign(n, 0.f);
        if (ch == 2) r.assign(n, 0.f);
    }
    size_t frames() const { return l.size(); }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
    // Adds a sample with equal-power panning (-1 left .. 1 right).
    void add(size_t i, double v, double pan = 0.0) {
        // Voices may run past the end; their tails are cut here, so a sound that must ring out
        // needs a long enough Track.
        if (i >= l.size()) return;
        if (channels == 1) {
            l[i] += static_cast<float>(v);
            return;
        }
        // Maps pan to an angle from 0 to a quarter turn. The factor of root 2 makes the centre
        // pass at gain 1 on both sides, while a hard pan gives 1.41 on one.
        double a = (pan + 1.0) * kPi / 4.0;
        l[i] += static_cast<float>(v * std::cos(a) * 1.41421356);
        r[i] += static_cast<float>(v * std::sin(a) * 1.41421356);
    }
    // Scales so the loudest sample reaches peak, then soft-limits.
    void normalize(double peak = 0.85) {
        // The tiny starting value keeps a silent track from dividing by zero.
        float m = 1e-9f;
        for (float v : l)
            m = std::max(m, std::fabs(v));
        for (float v : r)
            m = std::max(m, std::fabs(v));
        // One gain for both channels preserves the stereo balance.
        double g = peak / m;
        // The curve maps 1 to 1 and lifts what lies below, so a peak of 0.8 ends at tanh(0.88) /
        // tanh(1.1), about 0.88.
        for (float& v : l)
            v = static_cast<float>(std::tanh(v * g * 1.1) / std::tanh(1.1));
        for (float& v : r)
            v = static_cast<float>(std::tanh(v * g * 1.1) / std::tanh(1.1));
    }
};

// Attack-decay-sustain-release envelope at time t of a note held for `hold` seconds.
inline double adsr(double t, double hold, double a, double d, double s, double rel) {
    if (t < 0) return 0;
    double v;
    if (t < a)
        v = t / a;
    else if (t < a + d)
        v = 1.0 - (1.0 - s) * (t - a) / d;
    else
        v = s;
    if (t > hold) {
        // The release starts from the level actually reached, so a short note does not jump. With
        // a hold of 0.005 and an attack of 0.01 it fades from 0.5, not from the sustain level.
        double end = hold < a ? hold / a : (hold < a + d ? 1.0 - (1.0 - s) * (hold - a) / d : s);
        double k = (t - hold) / rel;
        return k >= 1 ? 0 : end * (1.0 - k);
    }
    return v;
}

inline double saw(double ph) {
    return 2.0 * (ph - std::floor(ph)) - 1.0;
}
inline double square(double ph, double duty = 0.5) {
    return (ph - std::floor(ph)) < duty ? 1.0 : -1.0;
}
inline double tri(double ph) {
    double f = ph - std::floor(ph);
    return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}

// Biquad filter (RBJ forms).
struct Biquad {
    // The default coefficients pass the input through unchanged. z1 and z2 are the filter's memory
    // and must be copied when coefficients are replaced in mid-sound.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad lowpass(double hz, double q = 0.707) { return make(hz, q, 0); }
    static Biquad highpass(double hz, double q = 0.707) { return make(hz, q, 1); }
    static Biquad bandpass(double hz, double q) { return make(hz, q, 2); }
    double operator()(double x) {
        double y = b0 * x + z1;
        // z1 needs the old z2, so these two updates must stay in this order.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

  private:
    static Biquad make(double hz, double q, int kind) {
        // The upper limit, 19845 Hz, stays below half the sample rate, where the formulas break
        // down.
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        double w = 2 * kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
        double a0 = 1 + al;
        Biquad f;
        if (kind == 0) {
            f.b0 = (1 - c) / 2;
            f.b1 = 1 - c;
            f.b2 = (1 - c) / 2;
        } else if (kind == 1) {
            f.b0 = (1 + c) / 2;
            f.b1 = -(1 + c);
            f.b2 = (1 + c) / 2;
        } else {
            f.b0 = al;
            f.b1 = 0;
            f.b2 = -al;
        }
        f.a1 = -2 * c;
        f.a2 = 1 - al;
        // Dividing by a0 here lets the per-sample step do without it.
        f.b0 /= a0;
        f.b1 /= a0;
        f.b2 /= a0;
        f.a1 /= a0;
        f.a2 /= a0;
        return f;
    }
};

// Drum voices, written at sample offset `at`.
inline void kick(Track& t, size_t at, double gain = 1.0) {
    double ph = 0;
    size_t n = static_cast<size_t>(0.35 * kRate);
    for (size_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double f = 45 + 110 * std::exp(-s * 30);
        ph += f / kRate;
        double env = std::exp(-s * 9);
        t.add(at + i, gain * 0.9 * std::sin(2 * kPi * ph) * env);
    }
}
inline void snare(Track& t, size_t at, Rng& rng, double gain = 1.0, double pan = 0.0) {
    auto hp = Biquad::highpass(900);
    size_t n = static_cast<size_t>(0.22 * kRate);
    for (size_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double tone = std::sin(2 * kPi * 190 * s) * std::exp(-s * 30);
        // One value is drawn per sample even where the track has already ended, so the generator
        // advances equally wherever the hit falls.
        double noise = hp(rng.bipolar()) * std::exp(-s * 16);
        t.add(at + i, gain * (0.35 * tone + 0.55 * noise), pan);
    }
}
inline void hat(Track& t, size_t at, Rng& rng, double gain = 1.0, double len = 0.05, double pan = 0.2) {
    auto hp = Biquad::highpass(7000);
    // Runs for three times len, by which point the decay is down to about 0.0006 and the cut
    // cannot be heard.
    size_t n = static_cast<size_t>(len * 3 * kRate);
    for (size_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        t.add(at + i, gain * 0.3 * hp(rng.bipolar()) * std::exp(-s / len * 2.5), pan);
    }
}

// A pitched note with a simple subtractive voice.
enum class Wave { Sine, Saw, Square, Triangle, Pulse };
struct Voice {
    Wave wave = Wave::Saw;
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.1;
    double cutoff = 3000; // low-pass corner (Hz); <= 0 for none
    double cutoffEnv = 0; // extra Hz at note start, decaying with `decay`
    double detune = 0;    // cents between two stacked oscillators; 0 for one
    double vibrato = 0;   // depth in semitones
    double gain = 0.3;
    double pan = 0;
};

inline double wave(Wave w, double ph) {
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * kPi * ph);
    case Wave::Saw:
        return saw(ph);
    case Wave::Square:
        return square(ph);
    case Wave::Triangle:
        return tri(ph);
    case Wave::Pulse:
        return square(ph, 0.25);
    }
    return 0;
}

// Plays `midi` for `hold` seconds at second `start`; `glideFrom` > 0 slides from that pitch.
inline void note(Track& t, const Voice& v, double start, double hold, double midi, double velocity = 1.0,
                 double glideFrom = 0) {
    size_t at = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>((hold + v.release) * kRate) + 1;
    // The second oscillator starts at a different phase, so a detuned pair does not begin in step.
    double ph1 = 0, ph2 = 0.37;
    // Without a cutoff the signal still passes a low-pass, set at 18 kHz.
    Biquad lp = Biquad::lowpass(v.cutoff > 0 ? v.cutoff : 18000);
    bool sweep = v.cutoffEnv > 0 && v.cutoff > 0;
    for (size_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double m = midi;
        // The slide is linear in semitones over the first 50 ms: from 72 to 60 it stands at 66
        // after 25 ms.
        if (glideFrom > 0 && s < 0.05) m = glideFrom + (midi - glideFrom) * (s / 0.05);
        if (v.vibrato > 0 && s > 0.12)
            m += v.vibrato * std::sin(2 * kPi * 5.5 * s) * std::min(1.0, (s - 0.12) * 4);
        double f = midiHz(m);
        ph1 += f / kRate;
        double x = wave(v.wave, ph1);
        if (v.detune != 0) {
            // There are 1200 cents to an octave, so 14 cents raises the second oscillator by about
            // 0.8%.
            ph2 += f * std::pow(2.0, v.detune / 1200.0) / kRate;
            x = 0.5 * (x + wave(v.wave, ph2));
        }
        // The corner is updated every 32 samples to save work, carrying the filter memory over so
        // that no step is heard.
        if (sweep && (i % 32) == 0)
            lp = [&] {
                auto nf = Biquad::lowpass(v.cutoff + v.cutoffEnv * std::exp(-s / std::max(0.01, v.decay)));
                nf.z1 = lp.z1;
                nf.z2 = lp.z2;
                return nf;
            }();
        x = lp(x);
        t.add(at + i, x * v.gain * velocity * adsr(s, hold, v.attack, v.decay, v.sustain, v.release), v.pan);
    }
}

// Filtered noise burst with exponential decay; `sweepTo` moves the band centre over the sound.
inline void noiseBurst(Track& t, Rng& rng, double start, double len, double hz, double q, double gain,
                       double sweepTo = 0, double attack = 0.002) {
    size_t at = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(len * kRate);
    Biquad bp = Biquad::bandpass(hz, q);
    for (size_t i = 0; i < n; ++i) {
        double k = static_cast<double>(i) / static_cast<double>(n);
        if (sweepTo > 0 && (i % 64) == 0) {
            auto nf = Biquad::bandpass(hz + (sweepTo - hz) * k, q);
            nf.z1 = bp.z1;
            nf.z2 = bp.z2;
            bp = nf;
        }
        double s = static_cast<double>(i) / kRate;
        // A short linear rise meets a fall of (1 - k) squared, which is a quarter at the halfway
        // point and closes at the end of the burst, so no click remains.
        double env = std::min(1.0, s / attack) * std::pow(1.0 - k, 2.0);
        t.add(at + i, gain * bp(rng.bipolar()) * env);
    }
}

} // namespace content::audio
