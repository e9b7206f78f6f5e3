/*
 * Turns bar plans and scale degrees into sound and melodies. renderBar lays drums, bass, pad and
 * arpeggio for one bar, while writePhrase only produces notes, which renderLead or renderSung
 * later mix into a track. Times come from the TempoMap and pitches from the Style, so parts built
 * from the same pair line up. Random choices draw from the caller's Rng, which makes the order of
 * calls part of the result.
 */
#include "tools/content/audio/Band.h"

#include <array>

namespace content::audio {

void renderBar(Track& out, const TempoMap& tm, int bar, const Style& st, const BarPlan& p, Rng& rng) {
    // Gives the sample index of a step, with odd steps pushed late by the swing: at swing 0.3,
    // step 13 sounds at 13.3.
    auto pos = [&](double step) {
        double sw = (static_cast<int>(step) % 2 == 1) ? st.swing : 0;
        return static_cast<size_t>(tm.at(bar, step + sw) * kRate);
    };
    double L = p.level;
    double stepS = tm.stepSec(bar);
    // Steps 0 and 8 are beats one and three. Odd bars add a softer kick at step 14 that leads into
    // the next bar, and without a snare the kick fills beats two and four as well.
    if (p.kick) {
        for (int s : {0, 8})
            kick(out, pos(s), 0.9 * L);
        if (bar % 2 == 1) kick(out, pos(14), 0.6 * L);
        if (!p.snare)
            for (int s : {4, 12})
                kick(out, pos(s), 0.7 * L);
    }
    if (p.snare) {
        for (int s : {4, 12})
            snare(out, pos(s), rng, 0.75 * L, -0.1);
        // The fill grows louder towards the next bar: 0.35, 0.45, then 0.55 of the level.
        if (p.fill)
            for (int s : {13, 14, 15})
                snare(out, pos(s), rng, 0.35 * L + 0.1 * (s - 13), -0.1);
    }
    // Hats play every eighth, with the off-beats (2, 6, 10, 14) louder than the beats.
    if (p.hats)
        for (int s = 0; s < 16; s += 2)
            hat(out, pos(s), rng, (s % 4 == 2 ? 0.9 : 0.5) * L, 0.04, 0.3);

    int cd = chordDegree(st, bar);
    if (p.bass) {
        Voice b;
        b.wave = st.pixel ? Wave::Triangle : Wave::Saw;
        b.cutoff = st.pixel ? 0 : 600;
        b.cutoffEnv = st.pixel ? 0 : 900;
        b.attack = 0.004;
        b.decay = 0.12;
        b.sustain = 0.6;
        b.release = 0.05;
        b.gain = 0.35 * L;
        int root = scaleNote(st, cd) - 24;
        // Offsets in semitones, one per eighth note: the root, its octave and its fifth. With root
        // 57 and chord degree 0 the bass sits on 33, jumps to 45 twice and ends on 40.
        static const std::array<int, 8> pattern{0, 0, 12, 0, 0, 12, 0, 7};
        for (int i = 0; i < 8; ++i)
            note(out, b, tm.at(bar, i * 2), stepS * 1.6, root + pattern[static_cast<size_t>(i)]);
    }
    if (p.pad) {
        Voice v;
        v.wave = st.pixel ? Wave::Pulse : Wave::Saw;
        v.detune = st.pixel ? 0 : 12;
        v.attack = st.pixel ? 0.01 : 0.15;
        v.decay = 0.3;
        v.sustain = 0.7;
        v.release = 0.25;
        v.cutoff = st.pixel ? 0 : 1400;
        v.gain = (st.pixel ? 0.05 : 0.09) * L;
        // Stacks every other scale degree into a triad, spread from left to right. In minor with
        // root 57, chord degree 5 gives 53, 57 and 60.
        for (int k = 0; k < 3; ++k) {
            v.pan = (k - 1) * 0.5;
            note(out, v, tm.at(bar, 0), stepS * 15.5, scaleNote(st, cd + 2 * k) - 12);
        }
    }
    if (p.arp) {
        Voice a;
        a.wave = st.pixel ? Wave::Square : Wave::Triangle;
        a.attack = 0.002;
        a.decay = 0.08;
        a.sustain = 0.2;
        a.release = 0.05;
        a.cutoff = st.pixel ? 0 : 5000;
        a.gain = 0.08 * L;
        // Scale degrees above the chord root, where 7 is the octave; the four repeat on each beat.
        static const std::array<int, 4> up{0, 2, 4, 7};
        for (int s = 0; s < 16; ++s) {
            a.pan = (s % 2 ? 0.4 : -0.4);
            note(out, a, tm.at(bar, s), stepS * 0.8, scaleNote(st, cd + up[static_cast<size_t>(s % 4)]));
        }
    }
}

// Picks a rhythm for each bar, then walks one scale degree, deg, through all the notes. deg
// carries over between bars, so each note depends on the ones before it.
std::vector<MelodyNote> writePhrase(const Style& st, int bar, int bars, int density, Rng& rng, int octave) {
    // Rhythms of one bar as (step, length) pairs, from calm to busy.
    static const std::vector<std::vector<std::pair<int, int>>> calm{
        {{0, 4}, {4, 4}, {8, 6}},
        {{0, 6}, {8, 4}, {12, 4}},
        {{0, 2}, {2, 2}, {4, 4}, {8, 8}},
        {{0, 4}, {6, 2}, {8, 4}, {12, 2}},
    };
    static const std::vector<std::vector<std::pair<int, int>>> mid{
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 3}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 4}, {14, 2}},
        {{0, 4}, {4, 2}, {6, 2}, {8, 6}, {14, 2}},
    };
    static const std::vector<std::vector<std::pair<int, int>>> busy{
        {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 1}, {7, 1}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 1}, {9, 1}, {10, 2}, {12, 2}, {14, 2}},
        {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 2}, {8, 4}, {12, 1}, {13, 1}, {14, 2}},
        {{0, 3}, {3, 1}, {4, 2}, {6, 2}, {8, 2}, {10, 1}, {11, 1}, {12, 4}},
    };
    const auto& pool = density <= 0 ? calm : density == 1 ? mid : busy;
    std::vector<MelodyNote> out;
    int deg = 0;
    // The phrase answers itself: bars 0-1 and 2-3 share their rhythms, the last bar resolves.
    std::vector<size_t> picks;
    for (int b = 0; b < bars; ++b) {
        size_t pick = (b >= 2) ? picks[static_cast<size_t>(b - 2)]
                               : static_cast<size_t>(rng.range(0, static_cast<int>(pool.size()) - 1));
        if (b == bars - 1) pick = rng.range(0, 1) == 0 ? 0 : pick;
        picks.push_back(pick);
        int cd = chordDegree(st, bar + b);
        // Above density 0 the last bar takes the first calm rhythm, notes at steps 0, 4 and 8,
        // whatever was picked, so a busy phrase still comes to rest.
        const auto& rhythm = (b == bars - 1 && density > 0) ? calm[0] : pool[pick];
        for (auto [step, len] : rhythm) {
            bool strong = step % 4 == 0;
            if (strong) {
                // Land on a chord tone near the current pitch.
                int best = cd, bestDist = 99;
                for (int c = cd - 7; c <= cd + 14; c += 1) {
                    // Distance from the chord root folded into 0..6, also for negative
                    // differences: c = cd - 3 gives 4, the fifth of the chord one octave down.
                    int rel = ((c - cd) % 7 + 7) % 7;
                    if (rel != 0 && rel != 2 && rel != 4) continue;
                    // Mostly move to a new tone; a melody that sits still makes for dull arrows.
                    int dist = std::abs(c - deg) + (c == deg ? 3 : 0) + (rng.chance(0.3) ? 1 : 0);
                    if (dist < bestDist) {
                        bestDist = dist;
                        best = c;
                    }
                }
                deg = best;
            } else {
                // Weak steps ignore the chord and move by at most three degrees.
                deg += rng.chance(0.5) ? 1 : -1;
                if (rng.chance(0.2)) deg += rng.chance(0.5) ? 2 : -2;
            }
            // Clamping deg itself, not just the note written, also stops the walk from drifting
            // away over later notes.
            deg = std::clamp(deg, -2, 9);
            int tier = step % 4 == 0 ? 0 : step % 2 == 0 ? 1 : 2;
            // The degree is stored without the octave, the MIDI note with it: degree 2 at octave 1
            // in minor with root 57 gives 72.
            out.push_back({bar + b, step, len, deg, scaleNote(st, deg + 7 * octave), tier});
        }
    }
    return out;
}

void renderLead(Track& out, const TempoMap& tm, const std::vector<MelodyNote>& notes, const Voice& v) {
    // Ends each note 0.3 of a step early so that repeated pitches stay separate.
    for (const auto& n : notes)
        note(out, v, tm.at(n.bar, n.step), tm.stepSec(n.bar) * (n.len - 0.3), n.midi);
}

// Builds each note sample by sample: a sawtooth with a little noise runs through three parallel
// band-pass filters for a random vowel, and a short noise burst marks the onset. The noise draws
// from rng for every sample, so changing a note's length also changes the vowels of later notes.
void renderSung(Track& out, const TempoMap& tm, const std::vector<MelodyNote>& notes, double formantShift,
                int transpose, Rng& rng, double gain) {
    // Vowel formants (Hz): a, e, o, u, i.
    static const double F[5][3] = {
        {800, 1150, 2900}, {400, 1600, 2700}, {450, 800, 2830}, {325, 700, 2530}, {300, 2100, 3000}};
    int prevMidi = 0;
    for (const auto& n : notes) {
        double start = tm.at(n.bar, n.step), hold = tm.stepSec(n.bar) * (n.len - 0.25);
        int midi = n.midi + transpose;
        const double* f = F[rng.range(0, 4)];
        Biquad b1 = Biquad::bandpass(f[0] * formantShift, 6), b2 = Biquad::bandpass(f[1] * formantShift, 8),
               b3 = Biquad::bandpass(f[2] * formantShift, 10);
        Biquad cons = Biquad::bandpass(rng.chance(0.5) ? 3500 : 1800, 1.5);
        size_t at = static_cast<size_t>(start * kRate);
        // Runs 0.08 s past the hold so that the envelope can fade out instead of being cut off.
        size_t len = static_cast<size_t>((hold + 0.08) * kRate);
        double ph = 0;
        // Slides from the previous pitch only over five semitones or less; 0 means there is no
        // previous note.
        bool glide = prevMidi != 0 && std::abs(prevMidi - midi) <= 5;
        for (size_t i = 0; i < len; ++i) {
            double s = static_cast<double>(i) / kRate;
            double m = midi;
            if (glide && s < 0.04) m = prevMidi + (midi - prevMidi) * (s / 0.04);
            // Vibrato sets in after 0.15 s and reaches its full quarter semitone a third of a
            // second later, so short notes stay steady.
            if (s > 0.15) m += 0.25 * std::sin(2 * kPi * 5.2 * s) * std::min(1.0, (s - 0.15) * 3);
            // Adding up the phase, rather than computing it from s, keeps the wave continuous
            // while the pitch slides or wavers.
            ph += midiHz(m) / kRate;
            double src = saw(ph) + 0.05 * rng.bipolar();
            double vowel = b1(src) + 0.7 * b2(src) + 0.25 * b3(src);
            double env = adsr(s, hold, 0.02, 0.08, 0.85, 0.08);
            // The burst fades to zero within 25 ms and bypasses the vowel envelope, so the slower
            // attack does not soften it.
            double c = s < 0.025 ? cons(rng.bipolar()) * (1.0 - s / 0.025) * 1.2 : 0;
            out.add(at + i, gain * (vowel * 1.6 * env + c));
        }
        prevMidi = midi;
    }
}

} // namespace content::audio
