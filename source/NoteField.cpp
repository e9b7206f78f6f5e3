/*
 * Places a note against its strum, trims held pieces at the strum's centre, and finds the notes a
 * key press could take. place writes straight into the note, while pressCandidates filters with
 * hittableAt and fills the caller's vector. No state is kept between calls.
 */
#include "NoteField.h"

#include "Note.h"
#include "PlayRules.h"
#include "StrumNote.h"

#include <algorithm>

namespace notefield {

namespace {
bool endsWithEnd(const std::string& s) {
    return s.size() >= 3 && s.compare(s.size() - 3, 3, "end") == 0;
}
} // namespace

void place(Note& note, const StrumNote& strum, const Motion& m) {
    const double strumX = strum.x + note.offsetX;
    const double strumY = strum.y + note.offsetY;
    const double centre = strumY + Note::swagWidth / 2;
    if (note.copyX) note.x = strumX;
    if (note.copyAngle) note.angle = strum.angle + note.offsetAngle;
    if (note.copyAlpha) note.alpha = strum.alpha * note.multAlpha;
    // A note that keeps its own y is also left unclipped, since the clip depends on the y computed
    // below.
    if (!note.copyY) return;

    note.y = playrules::noteY(strumY, m.songPosition, note.strumTime, m.speed, m.downScroll);
    if (!note.isSustainNote || m.keSustains) return;
    const auto prev = note.prevNote();
    // Opponent pieces clip unless ignored. Player pieces clip once hit, or while not yet hittable
    // if the piece before them was hit.
    const bool clips = (note.mustPress || !note.ignoreNote) &&
                       (!note.mustPress || note.wasGoodHit || (prev && prev->wasGoodHit && !note.canBeHit));
    if (m.downScroll) {
        note.y += playrules::downScrollSustainShift(m.speed, m.beatLength, m.bpm,
                                                    endsWithEnd(note.animation.name()), m.pixelStage);
        if (clips && note.y - note.offset.y * note.scale.y + note.height >= centre) {
            FlxRect r(0, 0, note.frameWidth, note.frameHeight);
            r.height = (centre - note.y) / note.scale.y;
            r.y = note.frameHeight - r.height;
            note.clipRect = r;
        }
    } else if (clips && note.y + note.offset.y * note.scale.y <= centre) {
        FlxRect r(0, 0, note.width / note.scale.x, note.height / note.scale.y);
        // Dividing by the scale turns screen pixels into frame pixels. With centre 100, y 90,
        // scale 1 and height 40, the top 10 are cut and 30 remain.
        r.y = (centre - note.y) / note.scale.y;
        r.height -= r.y;
        note.clipRect = r;
    }
}

// Both ends are exclusive. At 1000 with a safe zone of 160 and earlyHitMult 0.5, strum times
// between 840 and 1080 pass.
bool hittableAt(const Note& n, double at, double safeZone) {
    return n.mustPress && !n.tooLate && !n.wasGoodHit && n.strumTime > at - safeZone &&
           n.strumTime < at + safeZone * n.earlyHitMult;
}

// The result covers every lane and held pieces too, while out receives only this lane's
// non-sustain notes. True with an empty out therefore means something else was hittable.
bool pressCandidates(const std::vector<std::shared_ptr<Note>>& notes, int lane, double at, double safeZone,
                     std::vector<std::shared_ptr<Note>>& out) {
    out.clear();
    bool any = false;
    for (const auto& n : notes) {
        if (!n || !n->exists || !n->alive || !hittableAt(*n, at, safeZone)) continue;
        any = true;
        if (n->noteData == lane && !n->isSustainNote) out.push_back(n);
    }
    // Strict: notes under 1 ms apart are taken together by the walk, not by the order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->strumTime < b->strumTime; });
    return any;
}

} // namespace notefield
