#pragma once
// The pack's songs: one note list per song drives the sung track, the backing and every chart.
#include "tools/content/Names.h"
#include "tools/content/audio/Band.h"

#include <string>
#include <vector>

namespace content::audio {

struct SungNote {
    MelodyNote n;
    bool player;  // sung by the player's side (else by the opponent)
    int lane = 0; // direction 0-3, the same in every chart
};

struct SongScore {
    const names::Song* song = nullptr;
    Style style;
    TempoMap tempo;
    std::vector<bool> mustHit;   // per bar: the player's phrase
    std::vector<int> intensity;  // per bar: 0 intro/outro, 1 verse, 2 chorus
    std::vector<SungNote> notes; // in time order
    double speed = 2.0;          // scroll speed of the normal chart
};

// Composes a song deterministically from its name table entry.
SongScore compose(const names::Song& song);

Track renderInst(const SongScore& s);
Track renderVoices(const SongScore& s);

// Chart JSON text of one difficulty (index into names::difficulties).
std::string chartJson(const SongScore& s, int difficulty);
// The song's events file.
std::string eventsJson(const SongScore& s);

} // namespace content::audio
