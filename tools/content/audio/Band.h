#pragma once
// A tiny arranger: tempo map, scales and chords, a backing band and a melody writer,
// shared by the menu loops and the songs.
#include "tools/content/audio/Synth.h"

#include <vector>

namespace content::audio {

// Bars of 16 steps with a tempo per bar (a bar is one chart section).
struct TempoMap {
    std::vector<double> barStart; // seconds
    std::vector<double> barBpm;
    double end = 0;
    static TempoMap make(const std::vector<double>& bpmPerBar) {
        TempoMap m;
        double t = 0;
        for (double b : bpmPerBar) {
            m.barStart.push_back(t);
            m.barBpm.push_back(b);
            t += 4 * 60.0 / b;
        }
        m.end = t;
        return m;
    }
    double stepSec(int bar) const { return 15.0 / barBpm[static_cast<size_t>(bar)]; }
    double at(int bar, double step) const { return barStart[static_cast<size_t>(bar)] + step * stepSec(bar); }
    int bars() const { return static_cast<int>(barStart.size()); }
};

struct Style {
    int root = 57; // MIDI note of the key's tonic (bass register is an octave or two down)
    bool minor = true;
    std::vector<int> prog{0, 5, 3, 4}; // chord roots as scale degrees, one per bar, cycling
    bool pixel = false;                // square-wave chip sound
    double swing = 0;                  // fraction of a step the off 16ths are delayed
    uint64_t seed = 1;
};

inline int scaleNote(const Style& st, int degree) {
    static const int minorSteps[7] = {0, 2, 3, 5, 7, 8, 10};
    static const int majorSteps[7] = {0, 2, 4, 5, 7, 9, 11};
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return st.root + 12 * oct + (st.minor ? minorSteps[d] : majorSteps[d]);
}
inline int chordDegree(const Style& st, int bar) {
    return st.prog[static_cast<size_t>(bar) % st.prog.size()];
}

// What plays in one bar of backing.
struct BarPlan {
    bool kick = true, snare = true, hats = true, bass = true, pad = true, arp = false;
    bool fill = false; // drum fill at the bar's end
    double level = 1.0;
};

// Lays the backing band of one bar into a stereo track.
void renderBar(Track& out, const TempoMap& tm, int bar, const Style& st, const BarPlan& plan, Rng& rng);

struct MelodyNote {
    int bar, step, len; // len in steps
    int degree;         // scale degree (0 = tonic of the melody octave)
    int midi;
    int tier; // 0 on the beat, 1 on an eighth, 2 on a sixteenth: easier charts drop higher tiers
};

// Writes a four-bar phrase starting at `bar`; density 0..2 sets how busy it is.
std::vector<MelodyNote> writePhrase(const Style& st, int bar, int bars, int density, Rng& rng,
                                    int octave = 1);

// Plays melody notes with a lead voice (menus) into a track.
void renderLead(Track& out, const TempoMap& tm, const std::vector<MelodyNote>& notes, const Voice& v);

// Sung notes: a buzzing source through vowel formants, with a consonant at each onset.
void renderSung(Track& out, const TempoMap& tm, const std::vector<MelodyNote>& notes, double formantShift,
                int transpose, Rng& rng, double gain = 0.5);

} // namespace content::audio
