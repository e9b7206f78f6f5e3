// The sprites of the shown section and the next one: notes, sustain bars, labels and the two icons.
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "editors/AttachedFlxText.h"
#include "editors/ChartingState.h"
#include "editors/ChartingStateRules.h"
#include "engine/display/FlxSprite.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Trace.h"
#include "shell/Conductor.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"
#include "shell/RecordFile.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace {
// Members are destroyed before the group lets go of them, since clearing alone would only drop the
// pointers. Null slots are skipped.
template <class T> void empty(FlxTypedGroup<T>& group) {
    for (auto& m : group.members)
        if (m) m->destroy();
    group.clear();
}

// A refresh fills freshly emptied groups with new sprites: no duplicate or free slot to look for
// (the group's own add searches both, which is quadratic over a section of thousands of notes).
template <class T, class U> void append(FlxTypedGroup<T>& group, std::shared_ptr<U> member) {
    group.members.push_back(std::move(member));
}

} // namespace

// Returns the label at index in the pool, creating it when the slot is missing, empty or
// destroyed. Width, size, alignment and offsets are set only at creation and event is ignored on
// reuse, so event and type labels need separate pools.
std::shared_ptr<editors::AttachedFlxText>
ChartingState::reuseLabel(std::vector<std::shared_ptr<editors::AttachedFlxText>>& pool, size_t index,
                          const std::string& text, bool event) {
    if (index < pool.size() && pool[index] && !pool[index]->isDestroyed()) {
        auto& t = pool[index];
        // Setting the same text again would repeat the layout that the pool exists to avoid.
        if (t->text() != text) t->setText(text);
        return t;
    }
    const double width = event ? 400 : 100;
    const int size = event ? 12 : 24;
    auto t = std::make_shared<editors::AttachedFlxText>(0, 0, width, text, size);
    menukit::textStyle(*t, size, event ? FlxTextAlign::RIGHT : FlxTextAlign::CENTER);
    t->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
    t->xAdd = event ? -410 : -32;
    t->yAdd = event ? 0 : 6;
    if (index >= pool.size()) pool.resize(index + 1);
    pool[index] = t;
    return t;
}

// The whole line is the key, so an entry is named once per section index however often the grid is
// refreshed; the same bad entry in another section is traced again.
void ChartingState::traceBadEntry(const Dynamic& entry, int sectionIndex) {
    std::string line = "Section " + std::to_string(sectionIndex) +
                       " holds an entry that cannot be drawn: " + talvi::toJsonCompact(entry);
    if (!tracedBad_.insert(line).second) return;
    talvi::trace(line);
}

// Rebuilds the sprites from the chart instead of patching them, so call it after an edit or a
// change of curSection. Only curRenderedNotes is checked for null: the other groups must exist
// whenever it does.
void ChartingState::updateGrid() {
    if (!curRenderedNotes) return;
    empty(*curRenderedNotes);
    empty(*curRenderedSustains);
    curRenderedNoteType->clear(); // the labels are kept for the next refresh
    empty(*nextRenderedNotes);
    empty(*nextRenderedSustains);
    eventImageLoaded_ = false;

    bool ownTempo = false;
    double bpm = talvi::chart::shownSectionBpm(_song, curSection, &ownTempo);
    if (ownTempo) talvi::trace("BPM of this section:");
    // The tempo has to be set before any note is built, because setupNoteData and setupSusNote
    // read Conductor::stepCrochet. An unusable tempo leaves the previous one in force.
    if (talvi::chart::usableBpm(bpm)) Conductor::changeBPM(bpm);

    refreshStarts_ = std::array<double, 2>{sectionStartTime(0), sectionStartTime(1)};
    size_t events = 0, types = 0;
    const Dynamic& all = _song.get("notes");
    // Clamped because a negative index cast to size_t would become a huge one.
    const Dynamic& shown = all.at(size_t(std::max(0, curSection)));
    if (!shown.isObject() && !shown.isNull()) traceBadEntry(shown, curSection);
    const bool mustHit = shown.get("mustHitSection").asBool();
    Dynamic entries = sectionNotes(curSection);
    for (Dynamic& entry : entries.elements()) {
        if (!talvi::chart::drawableEntry(entry)) {
            traceBadEntry(entry, curSection);
            continue;
        }
        auto note = setupNoteData(entry, false);
        append(*curRenderedNotes, note);
        // The bar copies the note's position, so it is made before the clamp below and keeps the
        // unclamped y.
        if (note->sustainLength > 0) append(*curRenderedSustains, setupSusNote(note));
        if (note->y < -150) note->y = -150;
        // Events take their label here and skip the type label and mustPress, which concern notes
        // only.
        if (note->noteData < 0) {
            auto t = reuseLabel(eventLabels_, events++,
                                talvi::chart::eventLabel(note->strumTime, note->eventName(),
                                                         note->eventVal1(), note->eventVal2()),
                                true);
            t->sprTracker = note;
            append(*curRenderedNoteType, t);
            continue;
        }
        if (!entry.at(3).isNull() && note->noteType() && !note->noteType()->empty()) {
            const Dynamic& type = entry.at(3);
            auto t = reuseLabel(
                typeLabels_, types++,
                talvi::chart::typeLabel(noteTypeMap, type.isString() ? *type.stringPtr() : type.toString()),
                false);
            t->sprTracker = note;
            append(*curRenderedNoteType, t);
        }
        // Columns 0 to 3 belong to the side that mustHitSection names, 4 and up to the other: with
        // it true, column 2 gives true and column 6 false.
        note->mustPress = entry.at(1).asFloat() > 3 ? !mustHit : mustHit;
    }

    // Labels not needed now let go of their notes; a much smaller section frees the rest.
    for (auto* pool : {&eventLabels_, &typeLabels_}) {
        size_t used = pool == &eventLabels_ ? events : types;
        for (size_t i = used; i < pool->size(); ++i)
            if ((*pool)[i]) (*pool)[i]->sprTracker = nullptr;
        // The slack avoids remaking labels when sections of similar size alternate. With 10 labels
        // used, a pool of 84 is kept and one of 85 is cut to 10.
        if (pool->size() > 2 * used + 64) {
            for (size_t i = used; i < pool->size(); ++i)
                if ((*pool)[i]) (*pool)[i]->destroy();
            pool->resize(used);
        }
    }

    // On the last section the next groups simply stay empty. Notes of the next section are a
    // dimmed preview, without labels or mustPress.
    if (curSection < sectionCount() - 1) {
        const Dynamic& nextSection = all.at(size_t(curSection + 1));
        if (!nextSection.isObject() && !nextSection.isNull()) traceBadEntry(nextSection, curSection + 1);
        Dynamic nextEntries = sectionNotes(curSection + 1);
        for (Dynamic& entry : nextEntries.elements()) {
            if (!talvi::chart::drawableEntry(entry)) {
                traceBadEntry(entry, curSection + 1);
                continue;
            }
            auto note = setupNoteData(entry, true);
            note->alpha = 0.6;
            append(*nextRenderedNotes, note);
            if (note->sustainLength > 0) append(*nextRenderedSustains, setupSusNote(note));
        }
    }
    // Dropped at the end, so that a later setupNoteData call outside a refresh works out the start
    // afresh instead of using a stale one.
    refreshStarts_.reset();
}

std::shared_ptr<Note> ChartingState::setupNoteData(Dynamic& entry, bool isNextSection) {
    const int d = entry.at(1).asInt();
    const double t = entry.at(0).asFloat();
    // The remainder folds both halves onto four directions, so column 6 gives 2. In C++ it keeps
    // the sign, so an event's -1 stays -1.
    auto note = std::make_shared<Note>(t, d % 4, nullptr, false, true);
    if (d < 0) {
        // Every event shows the same picture: look it up once per refresh.
        if (!eventImageLoaded_) {
            eventImage_ = Paths::image("eventArrow");
            eventImageLoaded_ = true;
        }
        note->loadGraphic(eventImage_);
        note->setEvent(entry.at(2).toString(), entry.at(3).toString(), entry.at(4).toString());
    } else {
        std::string type = talvi::chart::normaliseNoteEntry(entry, noteTypeIntMap);
        note->sustainLength = entry.at(2).asFloat();
        // An entry with only three fields never reaches set_noteType.
        if (entry.size() > 3) note->set_noteType(type);
    }
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    // Column -1 lands at x 0, column 0 at 40 and column 7 at 320, which leaves the first cell to
    // events.
    note->x = std::floor(double(d) * GRID_SIZE) + GRID_SIZE;
    Dynamic shown = section(curSection);
    // When the two sections differ in mustHitSection, the next one's halves are swapped to match
    // the sides of the shown one: column 5 moves from x 240 to 80, column 1 from 80 to 240. Events
    // stay put.
    if (isNextSection &&
        shown.get("mustHitSection").asBool() != section(curSection + 1).get("mustHitSection").asBool()) {
        if (d > 3)
            note->x -= GRID_SIZE * 4;
        else if (d >= 0)
            note->x += GRID_SIZE * 4;
    }
    // The period comes from the shown section even for a note of the next one; only the start time
    // differs.
    const double period = Conductor::stepCrochet * talvi::chart::drawnLength(shown);
    const double start =
        refreshStarts_ ? (*refreshStarts_)[isNextSection ? 1 : 0] : sectionStartTime(isNextSection ? 1 : 0);
    const double r = talvi::chart::wrapTime(t - start, period);
    // The next section is drawn 16 rows further down: 640 pixels at zoom 1, 1280 at zoom 2.
    const double o = isNextSection ? 16 * GRID_SIZE * zoom() : 0;
    note->y = o + std::floor(getYfromStrum(r, false));
    return note;
}

// The note's x and y must already be set. The 8 pixel bar starts at the middle of the 40 pixel
// cell and covers pixels 16 to 24 across it.
std::shared_ptr<FlxSprite> ChartingState::setupSusNote(const std::shared_ptr<Note>& note) {
    int h = talvi::chart::sustainBarHeight(note->sustainLength, Conductor::stepCrochet,
                                           gridBG ? gridBG->height / gridMult : 0, zoom(), GRID_SIZE);
    auto bar = std::make_shared<FlxSprite>(note->x + GRID_SIZE / 2.0 - 4, note->y + GRID_SIZE / 2.0);
    bar->makeGraphic(8, h);
    return bar;
}

void ChartingState::updateHeads() {
    if (!leftIcon || !rightIcon) return;
    std::string p1 = loadHealthIconFromCharacter(_song.get("player1").asString());
    std::string p2 = loadHealthIconFromCharacter(_song.get("player2").asString());
    Dynamic s = section(curSection);
    if (s.get("mustHitSection").asBool()) {
        leftIcon->changeIcon(p1);
        rightIcon->changeIcon(p2);
    } else {
        leftIcon->changeIcon(p2);
        rightIcon->changeIcon(p1);
    }
    // Comes last because it replaces the left icon chosen above, whichever side that was.
    if (s.get("gfSection").asBool()) leftIcon->changeIcon("gf");
}

// Reads the character's record on each call and falls back to "face" when healthicon is absent or
// not a string.
std::string ChartingState::loadHealthIconFromCharacter(const std::string& name) {
    // The mod's file, the asset's, then the default character's.
    std::string path = Character::characterFilePath(name);
    Dynamic record = talvi::readRecordFile(path, "character", {.traceMissing = true});
    const Dynamic& icon = record.get("healthicon");
    if (icon.isString()) return *icon.stringPtr();
    talvi::trace("No health icon in " + path + " for the character " + name + "; showing the face icon");
    return "face";
}
