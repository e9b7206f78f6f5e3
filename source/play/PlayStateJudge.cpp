// What follows a hit or a miss: judgement, combo, score, health, rating and the animations.
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "play/NoteField.h"
#include "play/PlayRules.h"
#include "play/RatingPopUp.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"

#include <cmath>

using talvi::Dynamic;

namespace {
// The size test comes first, since a shorter string would make the subtraction wrap around.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// Looks in the offsets table, so an animation without an offset entry counts as absent, as does
// any animation of a null character.
bool hasAnim(const Character* c, const std::string& name) {
    return c && c->animOffsets.count(name) > 0;
}
// The lane a note sings and flashes; -1 for one a script moved outside 0..3 (it sings, flashes and
// splashes nothing).
// The look of the pop-ups as the settings and the stage give it now.
void popUpStyle(RatingPopUp::Style& style) {
    // 35 percent of the screen width, for instance 448 of 1280.
    style.anchorX = FlxG::width * 0.35;
    style.pixel = PlayState::isPixelStage;
    style.pixelZoom = PlayState::daPixelZoom;
    style.hidden = ClientPrefs::hideHud;
    style.comboOffset = ClientPrefs::comboOffset;
    style.antialiasing = ClientPrefs::globalAntialiasing;
    style.crochet = Conductor::crochet;
}

// The pop-ups' look, kept (its offsets are a list) and filled from the settings at every hit.
RatingPopUp::Style& popUpLook() {
    // One style serves all screens, so popUpStyle must refill it before use.
    static RatingPopUp::Style style;
    return style;
}

// A result of 0 or more can index a list of four; callers still compare it with the size of
// singAnimations, which may differ.
int laneOf(const Note& note) {
    return note.noteData >= 0 && note.noteData < 4 ? note.noteData : -1;
}
} // namespace

// Compares pointers, not contents, and gives -1 once the note has left the list. For that reason
// the hit handlers build their script arguments before retiring the note.
int PlayState::indexInNotes(const Ptr<Note>& note) const {
    for (size_t i = 0; i < notes->members.size(); ++i)
        if (notes->members[i] == note) return int(i);
    return -1;
}

void PlayState::setVocalsVolume(double v) {
    if (vocals) vocals->setVolume(v);
}

// Handles a note the player or the bot has hit. Notes that hurt leave early through noteMiss; the
// others add combo, score and health, then animate and tell the scripts. wasGoodHit makes a second
// call for the same note do nothing.
void PlayState::goodNoteHit(const Ptr<Note>& note) {
    if (!note || note->wasGoodHit) return;
    // The bot leaves alone the notes that are meant to be avoided.
    if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;
    const std::string type = note->noteType().value_or("");
    const int lane = laneOf(*note);

    // noteMiss applies the whole penalty, so a hurting note never reaches the combo, score or
    // health gain below.
    if (note->hitCausesMiss) {
        noteMiss(note);
        if (!note->noteSplashDisabled && !note->isSustainNote) spawnNoteSplashOnNote(note);
        if (type == "Hurt Note" && hasAnim(boyfriend.get(), "damage")) {
            FlxG::sound.play(Paths::sound("hurtacid"));
            boyfriend->playAnim("damage", true);
            boyfriend->specialAnim = true;
        }
        note->wasGoodHit = true;
        if (!note->isSustainNote) retireNote(note);
        return;
    }

    // Sustain pieces add health but no combo or score. The combo goes up before the pop-up, so the
    // number shown includes this hit.
    if (!note->isSustainNote) {
        ++combo;
        popUpScore(note);
        if (combo > 9999) combo = 9999;
    }
    // May pass 2 for a moment; updateIcons brings it back.
    health += note->hitHealth * healthGain;

    if (!note->noAnimation && lane >= 0 && lane < int(singAnimations.size())) {
        std::string suffix;
        if (type == "Alt Animation") suffix = "-alt";
        if (type == "Shoot Note") suffix = "-shoot";
        if (type == "Dodge Note") suffix = "-dodge";
        const std::string anim = singAnimations[size_t(lane)] + suffix;
        if (type == "GF Sing") {
            if (gf) {
                gf->playAnim(anim, true);
                gf->holdTimer = 0;
            }
        } else if (boyfriend) {
            boyfriend->playAnim(anim, true);
            boyfriend->holdTimer = 0;
        }
        // Comes after the singing animation, so "hey" replaces it.
        if (type == "Hey!" && hasAnim(boyfriend.get(), "hey")) {
            boyfriend->playAnim("hey", true);
            boyfriend->specialAnim = true;
            boyfriend->heyTimer = 0.6;
        }
    }

    if (lane >= 0 && cpuControlled) {
        // The bot has no key release to end the glow, so it gets a time: 0.3 for a sustain piece
        // with more to follow, 0.15 for a single note or the end piece.
        const double t = note->isSustainNote && !endsWith(note->animation.name(), "end") ? 0.3 : 0.15;
        StrumPlayAnim(false, lane, t);
    } else if (lane >= 0 && playerStrums) {
        // Receptors are matched by ID, not by position. No time is given, because onKeyRelease
        // returns them to "static".
        for (const auto& strum : playerStrums->members)
            if (strum && strum->ID == lane) strum->playAnim("confirm", true);
    }
    note->wasGoodHit = true;
    setVocalsVolume(1);

    // The arguments are built only for scripts that can hear them.
    if (!luaArray.empty())
        callOnLuas("goodNoteHit",
                   {indexInNotes(note), int(std::lround(double(note->noteData))), type, note->isSustainNote});
    // Comes last, since the script call above still needs the note's place in the list. Sustain
    // pieces are not retired here.
    if (!note->isSustainNote) retireNote(note);
}

void PlayState::popUpScore(const Ptr<Note>& note) {
    // Distance in milliseconds, shifted by the player's offset. A note at 5000 hit at 5030 is 30
    // away; with an offset of 10 it counts as 20. For key presses, songPosition is the moment of
    // the event.
    const double diff = std::fabs(note->strumTime - Conductor::songPosition + ClientPrefs::ratingOffset);
    setVocalsVolume(1);
    const std::string daRating = Conductor::judgeNote(Dynamic(), diff);
    // These four tallies feed fcLabel; whatever is not one of the first three names lands in the
    // last.
    if (daRating == "sick")
        ++sicks;
    else if (daRating == "good")
        ++goods;
    else if (daRating == "bad")
        ++bads;
    else
        ++shits;
    // Must be added before RecalculateRating, which divides this sum by totalPlayed.
    totalNotesHit += playrules::judgementWeight(daRating);
    // The listener gets the signed distance without the offset; a positive value means the hit was
    // early.
    if (onJudged) onJudged(*note, note->strumTime - Conductor::songPosition, daRating);
    if (daRating == "sick" && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
    if (practiceMode && !cpuControlled) {
        // Practice hits still count toward accuracy, so one miss after many hits is not 100 %.
        ++totalPlayed;
        RecalculateRating();
    } else if (!practiceMode && !cpuControlled) {
        // The score gain is the same for all judgements; their quality shows in the accuracy. Bot
        // hits change neither score nor totalPlayed.
        songScore += 350;
        ++songHits;
        ++totalPlayed;
        RecalculateRating();
        if (ClientPrefs::scoreZoom && scoreTxt) {
            // A tween still running from the last hit would pull at the same scale, so it is
            // stopped before the text jumps to 1.075 and eases back over 0.2 s.
            if (scoreTxtTween) scoreTxtTween->cancel();
            scoreTxt->scale.set(1.075, 1.075);
            // Tweens end with their screen, so the screen of the moment made it; a callback without
            // captures allocates nothing on a hit.
            TweenOptions options;
            options.onComplete = [](FlxTween&) {
                // The screen may already be gone when this runs, so it is locked first; clearing
                // the pointer lets go of the finished tween.
                if (auto s = PlayState::instance.lock()) s->scoreTxtTween = nullptr;
            };
            scoreTxtTween = FlxTween::tween(scoreTxt, {{"scale.x", 1}, {"scale.y", 1}}, 0.2, options);
        }
    }
    showPopUp(daRating);
}

// Builds the pool on the first call and returns at once afterwards. The pool does not touch the
// screen's list itself: it adds and removes its sprites through the two callbacks.
void PlayState::makePopUps() {
    if (popUps_) return;
    popUps_ = std::make_shared<RatingPopUp>(
        [this](const Ptr<FlxSprite>& s) {
            // In the world, just below the receptors.
            const Ptr<FlxBasic> rows = strumLineNotes;
            int at = -1;
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i] == rows) at = int(i);
            // Inserting at the index of the receptor row puts the sprite in front of it in the
            // list, so it is drawn beneath. If the row is not in the list, the sprite goes to the
            // end.
            insert(at < 0 ? length() : at, s);
        },
        [this](const Ptr<FlxSprite>& s) { remove(s, true); });
    auto& style = popUpLook();
    popUpStyle(style);
    popUps_->preload(style);
    // Room in the screen's list for the pool's sprites, taken at hits.
    members.reserve(members.size() + 64);
}

void PlayState::showPopUp(const std::string& judgement) {
    makePopUps();
    // Settings may change in the pause menu: the look is read at every hit, into the kept one.
    auto& style = popUpLook();
    popUpStyle(style);
    popUps_->show(judgement, combo, style);
}

void PlayState::opponentNoteHit(const Ptr<Note>& note) {
    const std::string type = note->noteType().value_or("");
    const int lane = laneOf(*note);
    const bool laneOk = lane >= 0 && lane < int(singAnimations.size());
    // Runs before the noAnimation test and without looking at the section, so a shot is heard and
    // started even where the code below plays no animation.
    if (type == "Shoot Note" && dad && laneOk) {
        dad->playAnim(singAnimations[size_t(lane)] + "-shoot", false);
        FlxG::sound.play(Paths::sound("shoot"));
    }
    // Asked at every opponent hit: the song's path name is made again only when its name changes.
    static std::string songSeen;
    static bool tutorial = false;
    const std::string* name = SONG.get("song").stringPtr();
    const std::string_view song = name ? std::string_view(*name) : std::string_view();
    // The empty test makes an unnamed song go through the check each time, since it would
    // otherwise equal the initial value.
    if (song != songSeen || songSeen.empty()) {
        songSeen = song;
        tutorial = Paths::formatToSongPath(songSeen) == "tutorial";
    }
    // The first opponent hit switches on zoomReturn; the tutorial is left out.
    if (!tutorial) camZooming = true;

    if (type == "Hey!" && hasAnim(dad.get(), "hey")) {
        dad->playAnim("hey", true);
        dad->specialAnim = true;
        dad->heyTimer = 0.6;
    } else if (!note->noAnimation) {
        // A section is 16 steps long, so step 37 reads section 2. Steps below zero, before the
        // song starts, read section 0. Where there is no section, the suffix stays empty.
        const Dynamic section = SONG.get("notes").at(size_t(std::max(0, curStep / 16)));
        const bool exists = !section.isNullish();
        std::string suffix;
        if (exists) {
            if (section.get("altAnim").asBool() || type == "Alt Animation") suffix = "-alt";
            if (type == "Shoot Note") {
                suffix = "-shoot";
                // Small kicks that add up over quick shots and are eased away by zoomReturn.
                if (camGame) camGame->zoom += 0.005;
                if (camHUD) camHUD->zoom += 0.005;
                if (camGame) camGame->shake(0.01, 0.03);
                if ((curStage == "favela" || curStage == "favelanoite") && pemrin) {
                    if (pemrstate == 2) pemrin->animation.play("susto", true);
                    if (pemrstate == 3) pemrin->animation.play("bala", true);
                }
                if (gfmedo && gf) gf->playAnim("scared", true);
            }
            if (type == "Dodge Note") suffix = "-dodge";
        }
        // The section flag or the note type can hand the line to gf. She may be absent, hence the
        // null test below.
        Character* singer =
            (exists && section.get("gfSection").asBool()) || type == "GF Sing" ? gf.get() : dad.get();
        if (singer && laneOk) {
            singer->playAnim(singAnimations[size_t(lane)] + suffix, true);
            singer->holdTimer = 0;
        }
    }
    // Brings the voices back after a player's miss has muted them.
    if (SONG.get("needsVoices").asBool()) setVocalsVolume(1);

    const double t = note->isSustainNote && !endsWith(note->animation.name(), "end") ? 0.3 : 0.15;
    if (lane >= 0) StrumPlayAnim(true, lane, t);
    // A sustain piece stays in the list after its hit, and this mark tells it apart from one not
    // yet reached.
    note->hitByOpponent = true;
    if (!luaArray.empty())
        callOnLuas("opponentNoteHit",
                   {indexInNotes(note), std::fabs(double(note->noteData)), type, note->isSustainNote});
    if (!note->isSustainNote) retireNote(note);
}

// Charges a missed note, and also serves goodNoteHit for notes that hurt when hit. It does not
// retire the note itself.
void PlayState::noteMiss(const Ptr<Note>& daNote) {
    if (!daNote) return;
    if (daNote->mustPress) {
        // Charts can hold stacked copies of a note. Those of the same lane and kind less than 1 ms
        // away, such as 1000 and 1000.4, are retired so that one miss is charged once.
        notes->forEachAlive([&](const Ptr<Note>& other) {
            if (other != daNote && other->mustPress && other->noteData == daNote->noteData &&
                other->isSustainNote == daNote->isSustainNote &&
                std::fabs(other->strumTime - daNote->strumTime) < 1)
                retireNote(other);
        });
    }
    combo = 0;
    health -= daNote->missHealth * healthLoss;
    if (instakillOnMiss) doDeathCheck(true);
    ++songMisses;
    setVocalsVolume(0);
    if (!practiceMode) songScore -= 10;
    // Raises the divisor without adding to totalNotesHit, so accuracy drops: nine full hits and
    // one miss give 0.9.
    ++totalPlayed;
    RecalculateRating();

    const std::string type = daNote->noteType().value_or("");
    Character* c = type == "GF Sing" ? gf.get() : boyfriend.get();
    const int lane = laneOf(*daNote);
    if (c && c->hasMissAnimations) {
        if (type == "Dodge Note") {
            // A missed dodge shows "damage" only on characters whose name begins with "pocho";
            // others play no animation.
            if (hasAnim(c, "damage") && c->curCharacter.rfind("pocho", 0) == 0) c->playAnim("damage", true);
        } else if (lane >= 0 && lane < int(singAnimations.size())) {
            std::string suffix = type == "Alt Animation" ? "-alt" : type == "Shoot Note" ? "-shoot" : "";
            // The suffix goes after "miss", so an alternate miss is the singing name followed by
            // "miss-alt".
            c->playAnim(singAnimations[size_t(lane)] + "miss" + suffix, true);
        }
    }
    if (!luaArray.empty())
        callOnLuas("noteMiss", {indexInNotes(daNote), daNote->noteData, type, daNote->isSustainNote});
}

// Charges a press that met no note. With no note to read a cost from, the health loss is a fixed
// 0.05 times healthLoss.
void PlayState::noteMissPress(int direction) {
    if (boyfriend && boyfriend->stunned) return;
    health -= 0.05 * healthLoss;
    if (instakillOnMiss) doDeathCheck(true);
    // Read before the combo is cleared, so gf reacts only to the loss of a streak longer than 5.
    if (combo > 5 && hasAnim(gf.get(), "sad")) gf->playAnim("sad");
    combo = 0;
    if (!practiceMode) songScore -= 10;
    if (!endingSong) ++songMisses;
    ++totalPlayed;
    RecalculateRating();
    // One of three sounds, at a low random volume, so that repeated misses do not sound alike.
    const int which = FlxG::random.int_(1, 3);
    FlxG::sound.play(Paths::sound("missnote" + std::to_string(which)), FlxG::random.float_(0.1, 0.2));
    if (boyfriend && boyfriend->hasMissAnimations && direction >= 0 && direction < int(singAnimations.size()))
        boyfriend->playAnim(singAnimations[size_t(direction)] + "miss", true);
    // Unlike noteMiss, a stray press leaves the voices on.
    setVocalsVolume(1);
}

// The id is used directly as an index, so the opponent's receptors have to come first in
// strumLineNotes. An id outside the row does nothing.
void PlayState::StrumPlayAnim(bool isDad, int id, double time) {
    const auto& row = isDad ? strumLineNotes : playerStrums;
    if (!row || id < 0 || id >= row->length()) return;
    if (auto strum = row->members[size_t(id)]) {
        strum->playAnim("confirm", true);
        strum->resetAnim = time;
    }
}

// The raw counts go out first, so scripts can work from them in onRecalculateRating. A script that
// stops the call keeps the current rating fields, and these are published at the end either way.
void PlayState::RecalculateRating() {
    setOnLuas("score", songScore);
    setOnLuas("misses", songMisses);
    setOnLuas("hits", songHits);
    if (!KovarLua::isStop(callOnLuas("onRecalculateRating", {}))) {
        // Nothing judged yet means nothing to divide by: the name becomes "?" and the percentage
        // stays as it was.
        if (totalPlayed < 1) {
            ratingName = "?";
        } else {
            // A weight sum of 8.5 over 10 judged notes gives 0.85; the limits keep it within 0 and
            // 1 before the label is looked up.
            ratingPercent = std::min(1.0, std::max(0.0, totalNotesHit / totalPlayed));
            ratingName = playrules::ratingLabel(ratingPercent, ratingStuff);
        }
        ratingFC = playrules::fcLabel(sicks, goods, bads, shits, songMisses);
    }
    setOnLuas("rating", ratingPercent);
    setOnLuas("ratingName", ratingName);
    // Scripts receive a null value while there is no label.
    setOnLuas("ratingFC", ratingFC ? Dynamic(*ratingFC) : Dynamic());
}

// Takes its position from the player's receptor in the note's lane. The raw lane is checked
// against the row's length, so a note moved outside it makes no splash.
void PlayState::spawnNoteSplashOnNote(const Ptr<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note || !playerStrums) return;
    const int lane = note->noteData;
    if (lane < 0 || lane >= playerStrums->length()) return;
    if (auto strum = playerStrums->members[size_t(lane)]) spawnNoteSplash(strum->x, strum->y, lane, note);
}

void PlayState::spawnNoteSplash(double x, double y, int data, const Ptr<Note>& note) {
    if (grpNoteSplashes) notefield::spawnSplash(*grpNoteSplashes, x, y, data, note.get());
}
