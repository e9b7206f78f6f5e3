/*
 * Places notes against their receptors, picks the notes a key press can take, and spawns splashes.
 * place runs per note and frame from the values in Motion, while the two candidate functions
 * filter the note list into a buffer owned by the caller. Their strum time order is what
 * takeStacked relies on to take the earliest note first.
 */
#include "play/NoteField.h"

#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "play/PlayRules.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"

#include "engine/display/FlxSpriteGroup.h"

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
    if (note.copyAngle && m.copyAngleAlpha) note.angle = strum.angle + note.offsetAngle;
    if (note.copyAlpha && m.copyAngleAlpha) note.alpha = strum.alpha * note.multAlpha;
    // A note that does not copy y keeps its own height and is not clipped either.
    if (!note.copyY) return;

    note.y = playrules::noteY(strumY, m.songPosition, note.strumTime, m.speed, m.downScroll);
    if (!note.isSustainNote || m.keSustains) return;
    const auto prev = note.prevNote();
    // Opponent pieces are clipped unless they are ignored notes. Player pieces are clipped once
    // hit, or when the previous note was hit and this one is not hittable yet, so a missed hold
    // passes the receptor whole.
    const bool clips = (note.mustPress || !note.ignoreNote) &&
                       (!note.mustPress || note.wasGoodHit || (prev && prev->wasGoodHit && !note.canBeHit));
    if (m.downScroll) {
        note.y += playrules::downScrollSustainShift(m.speed, m.beatLength, m.bpm,
                                                    endsWithEnd(note.animation.name()), m.pixelStage);
        if (clips && note.y - note.offset.y * note.scale.y + note.height >= centre) {
            // The rectangle is in unscaled frame pixels, hence the division by the scale. With the
            // centre at 100, y at 80, a scale of 0.5 and a frame height of 50, the height is 40
            // and the last 40 rows stay visible.
            FlxRect r(0, 0, note.frameWidth, note.frameHeight);
            r.height = (centre - note.y) / note.scale.y;
            r.y = note.frameHeight - r.height;
            note.clipRect = r;
        }
    } else if (clips && note.y + note.offset.y * note.scale.y <= centre) {
        FlxRect r(0, 0, note.width / note.scale.x, note.height / note.scale.y);
        // Cuts the part above the centre line: with the centre at 100, y at 90 and a scale of 0.5,
        // the first 20 rows go and the height shrinks by the same 20.
        r.y = (centre - note.y) / note.scale.y;
        r.height -= r.y;
        note.clipRect = r;
    }
}

// Both ends are exclusive, and earlyHitMult scales only the side of notes still to come. With a
// safe zone of 160 and a multiplier of 0.5, a press at 1000 reaches strum times between 840 and
// 1080.
bool hittableAt(const Note& n, double at, double safeZone) {
    return n.mustPress && !n.tooLate && !n.wasGoodHit && n.strumTime > at - safeZone &&
           n.strumTime < at + safeZone * n.earlyHitMult;
}

namespace {
void byStrumTime(std::vector<std::shared_ptr<Note>>& out) {
    // Strict: notes close together are taken together by the walk, not by the order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->strumTime < b->strumTime; });
}
} // namespace

bool flaggedCandidates(const std::vector<std::shared_ptr<Note>>& notes, int lane,
                       std::vector<std::shared_ptr<Note>>& out) {
    out.clear();
    for (const auto& n : notes)
        if (n && n->exists && n->alive && n->noteData == lane && n->canBeHit && n->mustPress && !n->tooLate &&
            !n->wasGoodHit)
            out.push_back(n);
    byStrumTime(out);
    return !out.empty();
}

bool pressCandidates(const std::vector<std::shared_ptr<Note>>& notes, int lane, double at, double safeZone,
                     std::vector<std::shared_ptr<Note>>& out) {
    out.clear();
    bool any = false;
    for (const auto& n : notes) {
        if (!n || !n->exists || !n->alive || !hittableAt(*n, at, safeZone)) continue;
        // Set before the lane and sustain tests, so the result can be true while out is empty:
        // something was hittable, but not by this press.
        any = true;
        if (n->noteData == lane && !n->isSustainNote) out.push_back(n);
    }
    byStrumTime(out);
    return any;
}

void spawnSplash(FlxTypedGroup<NoteSplash>& group, double x, double y, int data, const Note* note) {
    std::string skin = "noteSplashes";
    const auto chartSkin = PlayState::SONG.get("splashSkin");
    if (chartSkin.isString() && !chartSkin.asString().empty()) skin = chartSkin.asString();
    double hue = 0, sat = 0, brt = 0;
    // The second modulo brings negative data into range: -1 becomes lane 3.
    const int lane = ((data % 4) + 4) % 4;
    if (size_t(lane) < ClientPrefs::arrowHSV.size() && ClientPrefs::arrowHSV[size_t(lane)].size() >= 3) {
        const auto& hsv = ClientPrefs::arrowHSV[size_t(lane)];
        hue = hsv[0] / 360.0;
        sat = hsv[1] / 100.0;
        brt = hsv[2] / 100.0;
    }
    std::optional<std::string> texture = skin;
    // A given note overrides the chart skin and the lane colours together, not just where they
    // differ.
    if (note) {
        texture = note->noteSplashTexture;
        hue = note->noteSplashHue;
        sat = note->noteSplashSat;
        brt = note->noteSplashBrt;
    }
    auto splash = group.recycle([] { return std::make_shared<NoteSplash>(); });
    if (!splash) return;
    splash->setupNoteSplash(x, y, data, texture, hue, sat, brt);
    group.add(splash);
}

} // namespace notefield
