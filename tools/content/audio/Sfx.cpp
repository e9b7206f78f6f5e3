/*
 * Synthesises short mono sound effects on demand. A name is looked up in one table of
 * parameterless functions, and the chosen function builds a fresh Track by mixing pitched notes,
 * filtered noise and kicks through the Synth.h helpers. Small builders shared by several entries
 * take pitch, length and seed, so related sounds differ only in their arguments. Random numbers
 * come from generators seeded with fixed values inside the sound being built, so a sound does not
 * depend on what was rendered before it. The finished mix is levelled as the last step.
 */
#include "tools/content/audio/Render.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace content::audio {

namespace {

// Hashes byte by byte in the FNV-1a manner, xor first and then multiply, with the 64-bit product
// wrapping. The cast to unsigned char keeps the result the same whether plain char is signed or
// not. A different hash would change the noise seeded from it.
uint64_t seedOf(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Starts from a fast 2 ms attack and a sustain of 0.6; callers then override single fields. A sine
// has no overtones to tame, so its cutoff of 0 asks note() for no tone filter, while the other
// waves are softened at 6 kHz.
Voice blip(Wave w, double gain, double release = 0.05) {
    Voice v;
    v.wave = w;
    v.attack = 0.002;
    v.decay = 0.05;
    v.sustain = 0.6;
    v.release = release;
    v.cutoff = w == Wave::Sine ? 0 : 6000;
    v.gain = gain;
    return v;
}

// A short sequence of notes (midi, start, hold) on one voice.
struct Tone {
    // Start and hold are in seconds, counted from the beginning of the sound; the release comes on
    // top of the hold.
    double midi, start, hold;
};
// Works in two passes because Track::add drops samples beyond the buffer, so the length must be
// known first. For cancelMenu the notes end at 0 + 0.07 + 0.08 = 0.15 and 0.08 + 0.12 + 0.08 =
// 0.28, so the buffer lasts 0.28 + 0.1 = 0.38 seconds.
Track tones(const Voice& v, std::initializer_list<Tone> list, double tail = 0.1) {
    double end = 0;
    for (auto& t : list)
        end = std::max(end, t.start + t.hold + v.release);
    Track out(1, end + tail);
    for (auto& t : list)
        note(out, v, t.start, t.hold, t.midi);
    return out;
}

// Countdown ticks: rising pitches, the last one a bright chord.
Track countdown(int tick, bool pixel) {
    // Ticks 0, 1 and 2 are single notes at 64, 67 and 70. Tick 3 has base 73 and stacks 73, 77, 80
    // and 85, each at velocity 0.6 to leave headroom for the sum.
    Voice v = blip(pixel ? Wave::Square : Wave::Triangle, 0.5, 0.15);
    if (!pixel) v.cutoff = 4000;
    double base = 64 + tick * 3;
    if (tick == 3) {
        Track t(1, 0.75);
        for (double m : {base, base + 4, base + 7, base + 12})
            note(t, v, 0, 0.45, m, 0.6);
        return t;
    }
    Track t(1, 0.45);
    note(t, v, 0, 0.18, base);
    // Adding the tick to the seed gives each step its own hat noise while keeping it repeatable.
    Rng rng(seedOf("tick") + tick);
    if (!pixel) hat(t, 0, rng, 0.8, 0.03);
    return t;
}

// A vocal "oof": falling pitch through a vowel filter.
Track groan(double midi, double len, uint64_t seed, double grit = 0.2) {
    // The envelope holds for 0.6 of len and releases over the other 0.4, so it reaches zero at
    // len; the extra 0.1 seconds is silence.
    Track t(1, len + 0.1);
    Rng rng(seed);
    // Two parallel band-passes act as the vowel's formants. They are built once, since only the
    // pitch moves, not the vowel.
    Biquad f1 = Biquad::bandpass(650, 4), f2 = Biquad::bandpass(1100, 5);
    double ph = 0;
    for (size_t i = 0; i < t.frames(); ++i) {
        double s = static_cast<double>(i) / kRate;
        // The pitch falls 7 semitones over len, so groan(55, 0.3, ...) ends near 48. Phase is
        // accumulated below instead of computed from time, which keeps the wave continuous while
        // the frequency changes.
        double m = midi - 7 * (s / len);
        ph += midiHz(m) / kRate;
        double x = saw(ph) + grit * rng.bipolar();
        double env = adsr(s, len * 0.6, 0.01, 0.05, 0.8, len * 0.4);
        t.add(i, (f1(x) + 0.6 * f2(x)) * env * 0.8);
    }
    return t;
}

// Mixes a short crack, gone after a quarter of a second, with a long rumble filtered much lower.
// The rumble is multiplied by 3 because a 120 Hz low-pass leaves little of the noise's energy.
Track thunder(uint64_t seed, double len) {
    Rng rng(seed);
    Track t(1, len);
    Biquad lp = Biquad::lowpass(400), lp2 = Biquad::lowpass(120);
    double rumble = 0;
    for (size_t i = 0; i < t.frames(); ++i) {
        double s = static_cast<double>(i) / kRate;
        // Noise is drawn for the crack only while it sounds, so changing 0.25 also shifts the
        // random values the rumble gets afterwards.
        double crack = s < 0.25 ? rng.bipolar() * std::exp(-s * 14) : 0;
        rumble = lp2(rng.bipolar());
        // The nested sines make the level wander unevenly between 0.4 and 1.0 of the decaying
        // curve, so the rumble rolls.
        double env = std::exp(-s * 1.3) * (0.7 + 0.3 * std::sin(s * 9 + std::sin(s * 3)));
        t.add(i, 0.8 * lp(crack) + 3.0 * rumble * env);
    }
    return t;
}

// A noise "whoosh" passing by: band sweeps up then down while the level swells.
Track passBy(uint64_t seed, double len, double lo, double hi, double engineHz) {
    Rng rng(seed);
    Track t(1, len);
    Biquad bp = Biquad::bandpass(lo, 1.5);
    double ph = 0;
    for (size_t i = 0; i < t.frames(); ++i) {
        double s = static_cast<double>(i) / kRate, k = s / len;
        // A bell curve that is 1 at 45% of the length and about 0.04 at the start. It steers the
        // band centre, the engine pitch and the loudness together, so they peak at the same
        // moment.
        double closeness = std::exp(-std::pow((k - 0.45) * 4.0, 2));
        // Recomputing the filter every 64 samples is enough for a slow sweep. The old z1 and z2
        // must be carried over, or each swap would restart the filter and click.
        if (i % 64 == 0) {
            auto nf = Biquad::bandpass(lo + (hi - lo) * closeness, 1.5);
            nf.z1 = bp.z1;
            nf.z2 = bp.z2;
            bp = nf;
        }
        // The engine is heard 6% high while approaching and 6% low once past. Because the phase is
        // accumulated, the switch changes the pitch without a jump in the waveform.
        double doppler = k < 0.45 ? 1.06 : 0.94;
        ph += engineHz * doppler * (1 + 0.3 * closeness) / kRate;
        double x = bp(rng.bipolar()) * 1.5 + 0.25 * saw(ph);
        // The last factor falls below 1 only in the final quarter of a second and fades the sound
        // to nothing at the end.
        t.add(i, x * (0.1 + closeness) * std::min(1.0, (len - s) * 4));
    }
    return t;
}

Track train(uint64_t seed) {
    Rng rng(seed);
    const double len = 6.4;
    Track t(1, len);
    Biquad lp = Biquad::lowpass(900);
    for (size_t i = 0; i < t.frames(); ++i) {
        double s = static_cast<double>(i) / kRate, k = s / len;
        // The level peaks at the middle, 3.2 seconds in, and is about 0.18 at both ends. The
        // clacks below use the same curve so that they swell with the noise.
        double level = std::exp(-std::pow((k - 0.5) * 2.6, 2));
        t.add(i, lp(rng.bipolar()) * level * 0.7);
    }
    // Wheel clacks on the rail joints, twice per car.
    for (double s = 0.3; s < len - 0.3; s += 0.19) {
        double k = s / len, level = std::exp(-std::pow((k - 0.5) * 2.6, 2));
        // These bursts continue the generator used for the noise bed, so their sound depends on
        // the bed having been drawn first. noiseBurst takes seconds, but kick takes a sample
        // offset, hence the conversion.
        noiseBurst(t, rng, s, 0.05, 1800, 2, 1.4 * level);
        kick(t, static_cast<size_t>(s * kRate), 0.25 * level);
    }
    // Horn at the start.
    Voice horn = blip(Wave::Saw, 0.12, 0.2);
    horn.cutoff = 1500;
    horn.detune = 14;
    // Two notes four semitones apart sound together, forming a major third.
    note(t, horn, 0.6, 0.8, 62);
    note(t, horn, 0.6, 0.8, 66);
    return t;
}

Track chime(std::initializer_list<double> midis, double step, double hold, Wave w = Wave::Sine) {
    Voice v = blip(w, 0.35, 0.4);
    v.decay = 0.3;
    v.sustain = 0.3;
    // Notes are collected first because the buffer length depends on the last one. With four
    // notes, a step of 0.07 and a hold of 0.5, the last starts at 0.21 and ends at 0.21 + 0.5 +
    // 0.4 = 1.11, so the track lasts 1.21 seconds.
    double start = 0;
    double end = 0;
    std::vector<Tone> list;
    for (double m : midis) {
        list.push_back({m, start, hold});
        end = start + hold + v.release;
        start += step;
    }
    Track t(1, end + 0.1);
    for (auto& n : list)
        note(t, v, n.start, n.hold, n.midi);
    return t;
}

using Recipe = std::function<Track()>;

// The table is built on the first call and then kept. It stores functions, not samples, so
// building it renders nothing. std::less<> allows lookup by string_view without making a
// std::string.
const std::map<std::string, Recipe, std::less<>>& recipes() {
    static const std::map<std::string, Recipe, std::less<>> table = {
        {"scrollMenu",
         [] {
             return tones(blip(Wave::Triangle, 0.5, 0.04), {{84, 0, 0.04}}, 0.05);
         }},
        {"confirmMenu",
         [] {
             return chime({72, 76, 79, 84}, 0.07, 0.5, Wave::Triangle);
         }},
        {"cancelMenu",
         [] {
             return tones(blip(Wave::Triangle, 0.5, 0.08), {{72, 0, 0.07}, {65, 0.08, 0.12}});
         }},
        {"achievement",
         [] {
             return chime({79, 83, 86, 91, 95}, 0.09, 0.7);
         }},
        {"ChartingTick",
         [] {
             return tones(blip(Wave::Sine, 0.6, 0.02), {{96, 0, 0.015}}, 0.02);
         }},
        {"Metronome_Tick",
         [] {
             Track t(1, 0.08);
             Rng rng(7);
             noiseBurst(t, rng, 0, 0.03, 3000, 3, 1.5);
             note(t, blip(Wave::Sine, 0.5, 0.02), 0, 0.01, 88);
             return t;
         }},
        {"dialogue",
         [] {
             return tones(blip(Wave::Square, 0.25, 0.02), {{79, 0, 0.03}}, 0.03);
         }},
        {"dialogueClose",
         [] {
             return tones(blip(Wave::Triangle, 0.4, 0.1), {{79, 0, 0.06}, {74, 0.07, 0.1}});
         }},
        {"plom",
         [] {
             return tones(blip(Wave::Sine, 0.6, 0.09), {{60, 0, 0.05}, {55, 0.05, 0.08}}, 0.16);
         }},
        {"clickText",
         [] {
             return tones(blip(Wave::Square, 0.3, 0.03), {{91, 0, 0.02}, {86, 0.03, 0.03}}, 0.03);
         }},
        {"pixelText",
         [] {
             return tones(blip(Wave::Square, 0.22, 0.01), {{84, 0, 0.025}}, 0.02);
         }},
        {"intro3", [] { return countdown(0, false); }},
        {"intro2", [] { return countdown(1, false); }},
        {"intro1", [] { return countdown(2, false); }},
        {"introGo", [] { return countdown(3, false); }},
        {"intro3-pixel", [] { return countdown(0, true); }},
        {"intro2-pixel", [] { return countdown(1, true); }},
        {"intro1-pixel", [] { return countdown(2, true); }},
        {"introGo-pixel", [] { return countdown(3, true); }},
        {"missnote1", [] { return groan(55, 0.3, 11, 0.5); }},
        {"missnote2", [] { return groan(53, 0.32, 12, 0.5); }},
        {"missnote3", [] { return groan(51, 0.34, 13, 0.5); }},
        {"hurtacid",
         [] {
             Track t(1, 0.7);
             Rng rng(21);
             noiseBurst(t, rng, 0, 0.6, 2500, 2, 1.2, 600, 0.01);
             Voice v = blip(Wave::Saw, 0.2, 0.1);
             v.vibrato = 1.5;
             // Starts an octave up at 82 and drops to 70 within the first 50 ms; the vibrato sets
             // in only after 0.12 seconds.
             note(t, v, 0, 0.4, 70, 1, 82);
             return t;
         }},
        {"shoot",
         [] {
             Track t(1, 0.5);
             Rng rng(22);
             noiseBurst(t, rng, 0, 0.35, 1200, 0.8, 2.0, 200);
             kick(t, 0, 0.8);
             return t;
         }},
        {"ANGRY_TEXT_BOX",
         [] {
             Track t = groan(45, 0.7, 31, 1.0);
             Rng rng(32);
             noiseBurst(t, rng, 0, 0.3, 300, 1, 1.5);
             return t;
         }},
        {"ANGRY", [] { return groan(43, 0.9, 33, 0.8); }},
        {"plom",
         [] {
             Track t(1, 0.45);
             Voice v = blip(Wave::Sine, 0.7, 0.2);
             note(t, v, 0, 0.12, 60, 1, 72);
             return t;
         }},
        {"GF_1", [] { return groan(72, 0.25, 41, 0.1); }},
        {"GF_2", [] { return groan(74, 0.25, 42, 0.1); }},
        {"GF_3", [] { return groan(76, 0.22, 43, 0.1); }},
        {"GF_4", [] { return groan(71, 0.3, 44, 0.1); }},
        {"thunder_1", [] { return thunder(51, 3.0); }},
        {"thunder_2", [] { return thunder(52, 3.4); }},
        {"Lights_Turn_On",
         [] {
             Track t(1, 1.6);
             Rng rng(61);
             for (double s : {0.0, 0.25, 0.4})
                 noiseBurst(t, rng, s, 0.06, 2500, 2, 1.5);
             Voice hum = blip(Wave::Saw, 0.15, 0.4);
             hum.cutoff = 800;
             hum.attack = 0.3;
             // The hum starts with the third click. With 0.8 hold and 0.4 release it ends at 1.6
             // seconds, exactly the buffer's length, so a longer hum needs a longer Track.
             note(t, hum, 0.4, 0.8, 40);
             return t;
         }},
        {"Lights_Shut_off",
         [] {
             Track t(1, 1.1);
             Rng rng(62);
             noiseBurst(t, rng, 0, 0.08, 2000, 2, 1.8);
             kick(t, 0, 0.6);
             Voice hum = blip(Wave::Saw, 0.15, 0.3);
             hum.cutoff = 800;
             note(t, hum, 0, 0.4, 40, 1, 47);
             return t;
         }},
        {"virus",
         [] {
             Track t(1, 1.6);
             Voice v = blip(Wave::Square, 0.15, 0.3);
             v.vibrato = 3;
             v.cutoff = 3000;
             // Odd steps jump up 13 semitones while the whole line sinks by one per step, giving
             // 60, 72, 58, 70, 56, 68.
             for (int i = 0; i < 6; ++i)
                 note(t, v, i * 0.18, 0.15, 60 + (i % 2 ? 13 : 0) - i);
             Rng rng(63);
             noiseBurst(t, rng, 0, 1.4, 400, 0.8, 0.8, 5000);
             return t;
         }},
        {"Harkun_Dies",
         [] {
             Track t(1, 2.6);
             Voice v = blip(Wave::Square, 0.3, 0.3);
             for (int i = 0; i < 8; ++i)
                 note(t, v, i * 0.2, 0.16, 76 - i * 3);
             Rng rng(64);
             // Sets in while the last note, started at 1.4 seconds, is still releasing, so the
             // falling run flows into the noise without a gap.
             noiseBurst(t, rng, 1.6, 0.9, 800, 0.7, 1.4, 100);
             return t;
         }},
        {"train_passes", [] { return train(71); }},
        {"carPass0", [] { return passBy(81, 2.0, 300, 2500, 70); }},
        {"carPass1", [] { return passBy(82, 2.4, 250, 2200, 60); }},
        {"dancerdeath",
         [] {
             Track t = groan(64, 0.5, 91, 0.3);
             Rng rng(92);
             noiseBurst(t, rng, 0, 0.4, 500, 0.7, 1.5);
             kick(t, 0, 1.0);
             return t;
         }},
        {"dvl_loss_sfx",
         [] {
             Track t(1, 2.2);
             kick(t, 0, 1.0);
             Rng rng(101);
             noiseBurst(t, rng, 0, 0.5, 900, 0.8, 1.5, 200);
             Voice v = blip(Wave::Saw, 0.25, 0.6);
             v.cutoff = 1200;
             v.detune = 20;
             note(t, v, 0.15, 1.2, 50, 1, 57);
             note(t, v, 0.15, 1.2, 53, 0.7, 60);
             return t;
         }},
        {"dvl_loss_sfx-pixel",
         [] {
             Track t(1, 2.0);
             Voice v = blip(Wave::Square, 0.25, 0.2);
             // Runs down by four from 72 to 52; the long low note then starts at 0.8 seconds,
             // before the last release ends at 0.9.
             for (int i = 0; i < 6; ++i)
                 note(t, v, i * 0.12, 0.1, 72 - i * 4);
             note(t, v, 0.8, 0.8, 45);
             return t;
         }},
        {"trumbo1",
         [] {
             Track t(1, 1.0);
             Voice v = blip(Wave::Saw, 0.3, 0.2);
             v.cutoff = 1400;
             note(t, v, 0, 0.25, 55);
             note(t, v, 0.3, 0.45, 58);
             return t;
         }},
        {"trumbo2",
         [] {
             Track t(1, 1.0);
             Voice v = blip(Wave::Saw, 0.3, 0.2);
             v.cutoff = 1400;
             note(t, v, 0, 0.25, 58);
             note(t, v, 0.3, 0.45, 53);
             return t;
         }},
        {"micthrow",
         [] {
             Track t(1, 0.8);
             Rng rng(111);
             // The 0.1 second attack and the rising band make this a swell; the impact follows at
             // 0.45 seconds as noise and kick together.
             noiseBurst(t, rng, 0, 0.35, 600, 1.2, 1.2, 3000, 0.1);
             noiseBurst(t, rng, 0.45, 0.2, 2000, 1, 2.0);
             kick(t, static_cast<size_t>(0.45 * kRate), 0.5);
             return t;
         }},
        {"oops", [] { return groan(60, 0.4, 121, 0.15); }},
    };
    return table;
}

} // namespace

// Asks the same table that renderSfx uses, so a true answer means renderSfx will find a recipe.
bool isSfx(std::string_view name) {
    return recipes().count(name) != 0;
}

// Runs the recipe again on each call, with no caching. An unknown name throws instead of yielding
// silence.
Track renderSfx(std::string_view name) {
    auto it = recipes().find(name);
    if (it == recipes().end()) throw std::runtime_error("no sound recipe for " + std::string(name));
    Track t = it->second();
    // Gains inside a recipe matter only relative to one another, because this rescales the mix.
    t.normalize(0.8);
    return t;
}

} // namespace content::audio
