/*
 * Builds each menu or game-over piece from a recipe chosen by name. renderMusic hands the recipe
 * to loop, which writes a melody and lays it over the backing band, or to sting, which plays a
 * fixed flourish. A recipe carries its own seed, so a piece does not depend on which others are
 * rendered or in what order.
 */
#include "tools/content/audio/Band.h"
#include "tools/content/audio/Render.h"

#include <stdexcept>
#include <string>

namespace content::audio {

namespace {

struct LoopPlan {
    double bpm;
    int bars;
    Style style;
    int density; // melody business; -1 for no melody
    bool drums;
    bool arp;
    Wave lead;
};

// A looping piece: an even number of four-bar phrases over a backing band.
Track loop(const LoopPlan& plan) {
    // The track is exactly as long as its bars, so the repeat falls on a bar line: 32 bars at 148
    // bpm last about 51.9 s.
    TempoMap tm = TempoMap::make(std::vector<double>(static_cast<size_t>(plan.bars), plan.bpm));
    Track out(2, tm.end);
    Rng rng(plan.style.seed);
    std::vector<MelodyNote> melody;
    // The whole melody is written before any bar is rendered. Both draw from rng, so mixing the
    // two loops would change the tune whenever the drums changed.
    for (int b = 0; b < plan.bars; b += 4) {
        // The last phrase is cut short when the bars are not a multiple of four. Density -1 still
        // writes a calm phrase, which advances rng but is not played.
        auto phrase =
            writePhrase(plan.style, b, std::min(4, plan.bars - b), plan.density < 0 ? 0 : plan.density, rng);
        melody.insert(melody.end(), phrase.begin(), phrase.end());
    }
    for (int b = 0; b < plan.bars; ++b) {
        BarPlan p;
        // Bass and pad keep their BarPlan defaults, so a piece without drums still has harmony.
        p.kick = p.snare = p.hats = plan.drums;
        // The arpeggio joins in the second half of every eight bars (4 to 7, 12 to 15), and the
        // fill closes every fourth bar.
        p.arp = plan.arp && b % 8 >= 4;
        p.fill = plan.drums && b % 4 == 3;
        renderBar(out, tm, b, plan.style, p, rng);
    }
    if (plan.density >= 0) {
        Voice v;
        v.wave = plan.lead;
        v.attack = 0.01;
        v.decay = 0.15;
        v.sustain = 0.6;
        v.release = 0.12;
        v.cutoff = plan.style.pixel ? 0 : 3500;
        v.vibrato = plan.style.pixel ? 0 : 0.15;
        v.gain = plan.style.pixel ? 0.12 : 0.2;
        renderLead(out, tm, melody, v);
    }
    return out;
}

// A short closing flourish for retrying after a game over.
Track sting(bool pixel) {
    Style st;
    st.root = 60;
    st.minor = false;
    st.pixel = pixel;
    TempoMap tm = TempoMap::make({100, 100});
    // Two bars at 100 bpm take 4.8 s, and the extra second makes 5.8 s, inside the 2 to 8 s that
    // the catalog allows.
    Track out(2, tm.end + 1.0);
    Rng rng(5);
    Voice v;
    v.wave = pixel ? Wave::Square : Wave::Saw;
    v.detune = pixel ? 0 : 10;
    v.cutoff = pixel ? 0 : 2500;
    v.attack = 0.01;
    v.decay = 0.2;
    v.sustain = 0.7;
    v.release = 0.6;
    v.gain = 0.15;
    // Start steps of the six rising notes, 72 to 81. The closing chord 72, 76, 79, 84 follows at
    // step 12, 1.8 s in, together with kick and snare.
    int steps[] = {0, 2, 4, 7, 9, 11};
    for (int i = 0; i < 6; ++i)
        note(out, v, tm.at(0, steps[i]), 0.15, scaleNote(st, i + 7));
    for (int k : {0, 2, 4, 7})
        note(out, v, tm.at(0, 12), 2.0, scaleNote(st, k + 7));
    kick(out, static_cast<size_t>(tm.at(0, 12) * kRate), 1.0);
    snare(out, static_cast<size_t>(tm.at(0, 12) * kRate), rng, 0.8);
    return out;
}

} // namespace

// The names must match the music entries of the catalog; one without a recipe throws, so a new
// entry needs a branch here.
Track renderMusic(std::string_view name) {
    Track t;
    // Swing is last so that straight recipes can omit it; only Hot_Lunch passes one.
    auto mk = [](int root, bool minor, std::vector<int> prog, bool pixel, uint64_t seed, double swing = 0) {
        Style s;
        s.root = root;
        s.minor = minor;
        s.prog = std::move(prog);
        s.pixel = pixel;
        s.seed = seed;
        s.swing = swing;
        return s;
    };
    if (name == "freakyMenu")
        t = loop({148, 32, mk(57, false, {0, 4, 5, 3}, false, 101), 1, true, true, Wave::Square});
    else if (name == "offsetSong")
        t = loop({128, 16, mk(55, true, {0, 0, 5, 4}, false, 102), -1, true, false, Wave::Saw});
    else if (name == "Hot_Lunch")
        t = loop({96, 16, mk(60, false, {0, 5, 1, 4}, false, 103, 0.3), 0, false, true, Wave::Triangle});
    else if (name == "gameOver")
        t = loop({100, 8, mk(52, true, {0, 5, 3, 4}, false, 104), 0, false, false, Wave::Triangle});
    else if (name == "gameOver-pixel")
        t = loop({100, 8, mk(52, true, {0, 5, 3, 4}, true, 105), 0, false, false, Wave::Square});
    else if (name == "gameOverEnd")
        t = sting(false);
    else if (name == "gameOverEnd-pixel")
        t = sting(true);
    else if (name == "Recess")
        t = loop({120, 16, mk(62, false, {0, 3, 4, 0}, true, 106), 1, false, true, Wave::Square});
    else if (name == "RecessScary")
        t = loop({80, 12, mk(50, true, {0, 1, 0, 6}, true, 107), 0, false, false, Wave::Pulse});
    else
        throw std::runtime_error("no music recipe for " + std::string(name));
    t.normalize(0.8);
    return t;
}

} // namespace content::audio
