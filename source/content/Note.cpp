/*
 * Builds notes, gives them a skin and colours, and works out on every update whether they can be
 * hit. The constructor goes through set_texture to reloadNote, which finds the shared record for
 * the skin; while that record is valid the note takes its frames and animations from it, otherwise
 * the note loads the files itself and remember stores the result. Colours follow a similar path
 * through sharedColorSwap, until ownColorSwap or setColorSwap gives the note its own swap. The
 * caches are plain statics without a lock, so notes have to be built and changed on one thread at
 * a time.
 */
#include "content/Note.h"

#include "editors/ChartingState.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"
#include "shell/SongClock.h"

#include "engine/core/FlxG.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/TexturePage.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/Files.h"

#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <variant>

using talvi::Dynamic;

// 112 pixels, so lane 3 stands 336 to the right of lane 0. The 0.7 is the same factor sizeToAtlas
// uses.
double Note::swagWidth = 160 * 0.7;
int Note::PURP_NOTE = 0;
int Note::BLUE_NOTE = 1;
int Note::GREEN_NOTE = 2;
int Note::RED_NOTE = 3;

// What the notes of one skin share: its frames, and the animations as the first head note and the first
// sustain piece over them defined them. A chart builds thousands of notes from two or three skins.
struct NoteSharedSkin {
    std::weak_ptr<FlxFramesCollection> frames; // the graphic cache keeps them alive
    // The file generation read before the skin was loaded. Any difference from the current one
    // makes stillValid refuse the record.
    uint64_t generation = 0;
    // Each stays null until a note of that kind has loaded the skin; remember clears both when the
    // frames change, since they were defined over the old ones.
    std::shared_ptr<const FlxAnimationSet> head, sustain;
    // Where each lane's animations stand in the sets, so notes play them without a lookup by name.
    struct Places {
        // Indexed by lane, 0 to 3. playLane takes a negative place to mean that the set has no
        // such animation.
        int scroll[4], holdEnd[4], hold[4];
    } headAt{}, sustainAt{};
};

namespace {
// The chart's skin key when it is a string, read in place; "" otherwise.
std::string_view chartSkin(const char* key) {
    // The view does not own its text, so it has to be used up before the song data changes.
    const Dynamic& v = PlayState::SONG.get(key);
    return v.isString() ? std::string_view(*v.stringPtr()) : std::string_view();
}

std::unordered_map<std::string, NoteSharedSkin>& sharedSkins() {
    // References to elements of an unordered_map survive rehashing. The answers kept in sharedSkin
    // and each note's skin_ rely on that, so entries must not be erased.
    static std::unordered_map<std::string, NoteSharedSkin> skins;
    return skins;
}

// Everything the lookup of a skin's files depends on besides its name. The notes of a chart ask for
// the same skin or two (plain and hurt notes) one after another: the last two answers are kept
// (entries are never removed).
NoteSharedSkin& sharedSkin(const std::string& image, bool pixel) {
    // levelSet keeps "no level" apart from a level whose name is empty.
    struct Answer {
        std::string image, mod, level;
        bool pixel = false, levelSet = false;
        NoteSharedSkin* skin = nullptr;
    };
    static Answer last[2];
    const auto& level = Paths::currentLevel;
    for (int i = 0; i < 2; ++i) {
        const Answer& a = last[i];
        if (a.skin && a.pixel == pixel && a.image == image && a.mod == Paths::currentModDirectory &&
            a.levelSet == level.has_value() && (!level || a.level == *level)) {
            // The latest answer stays in slot 0, so a miss overwrites the one used longer ago.
            if (i == 1) std::swap(last[0], last[1]);
            return *last[0].skin;
        }
    }
    // The newlines keep the parts apart: image "a" in folder "bc" and image "ab" in folder "c" get
    // different keys.
    std::string key = std::string(pixel ? "pixel:" : "atlas:") + image + '\n' + Paths::currentModDirectory +
                      '\n' + level.value_or("");
    // The previous answer moves to slot 1 and the older one comes to slot 0, where it is
    // overwritten.
    std::swap(last[0], last[1]);
    Answer& a = last[0];
    a.skin = &sharedSkins()[key];
    a.image = image;
    a.pixel = pixel;
    a.mod = Paths::currentModDirectory;
    a.levelSet = level.has_value();
    a.level = level.value_or("");
    return *a.skin;
}

// The skin's frames while a fresh lookup would give the same: no file written or folder reloaded since,
// and the graphic still the one the cache holds (a screen switch or a mod image reset drops it).
std::shared_ptr<FlxFramesCollection> stillValid(const NoteSharedSkin& skin) {
    // Null from here sends reloadNote down its loading path. The cheap number comparison comes
    // first, as this runs for each note built.
    if (skin.generation != talvi::files::generation()) return nullptr;
    auto frames = skin.frames.lock();
    if (!frames || !frames->parent || !frames->parent->bitmap || frames->parent->bitmap->disposed())
        return nullptr;
    // The cache may by now hold another graphic under the same key; the old frames would then draw
    // from an image that new lookups no longer return.
    if (FlxG::bitmap.get(frames->parent->key) != frames->parent) return nullptr;
    return frames;
}

// The note skins drawn from one texture, so that notes of every type draw in one batch.
const std::shared_ptr<TexturePage>& notePage() {
    // Made on first use and kept until the program ends; remember adds a skin's bitmap when its
    // frames are new.
    static const auto page = std::make_shared<TexturePage>();
    return page;
}

// Keeps what a note just loaded the slow way for the notes after it.
void remember(NoteSharedSkin& skin, uint64_t generation, FlxSprite& note, bool sustain) {
    // The generation comes from before the load, so a file written while loading leaves the record
    // out of date rather than seemingly fresh.
    auto frames = note.frames();
    if (!frames) return; // a failed load is tried (and reported) again by the next note
    // Different frames make both animation sets stale, so the set of the other kind is dropped as
    // well and its next note loads again. With the same frames, the second kind just adds its set
    // beside the first.
    if (skin.frames.lock() != frames) {
        skin.head = skin.sustain = nullptr;
        if (frames->parent) notePage()->add(frames->parent->bitmap);
    }
    skin.frames = frames;
    skin.generation = generation;
    auto set = note.animation.share();
    auto& places = sustain ? skin.sustainAt : skin.headAt;
    for (int lane = 0; lane < 4; ++lane) {
        // Lane 0 looks up "purpleScroll", "purpleholdend" and "purplehold", the names given by
        // loadNoteAnims and loadPixelNoteAnims.
        const std::string c = Note::colourOf(lane);
        places.scroll[lane] = set->indexOf(c + "Scroll");
        places.holdEnd[lane] = set->indexOf(c + "holdend");
        places.hold[lane] = set->indexOf(c + "hold");
    }
    (sustain ? skin.sustain : skin.head) = std::move(set);
}

// One colour swap for all the notes of the same colours (a lane's, a hurt note's): a chart builds
// thousands of notes over four lanes. Never written once made; a note that needs to write gets its own.
std::shared_ptr<ColorSwap> sharedColorSwap(double h, double s, double b) {
    // Weak pointers let a swap go with the last note that uses it.
    static std::map<std::array<double, 3>, std::weak_ptr<ColorSwap>> swaps;
    auto& slot = swaps[{h, s, b}];
    if (auto swap = slot.lock()) return swap;
    auto swap = std::make_shared<ColorSwap>();
    swap->set(h, s, b);
    slot = swap;
    // Sweeps out dead entries whenever a new swap is made, so the map does not keep growing. The
    // new entry survives because swap still holds it.
    std::erase_if(swaps, [](const auto& e) { return e.second.expired(); });
    return swap;
}

// Wraps a lane into 0 to 3, negatives included: 5 gives 1, and -1 gives -1 + 4 = 3, where a plain
// % would stay at -1.
int lane4(int lane) {
    return ((lane % 4) + 4) % 4;
}

// The note colour setting of a lane as colour-swap amounts; a missing row or value reads 0.
void laneColour(int lane, double& h, double& s, double& b) {
    // A negative lane can leave a negative row here, which at() answers with 0 instead of
    // indexing.
    int row = lane % 4;
    auto at = [row](size_t i) -> double {
        const auto& rows = ClientPrefs::arrowHSV;
        if (row < 0 || static_cast<size_t>(row) >= rows.size() || i >= rows[size_t(row)].size()) return 0;
        return rows[size_t(row)][i];
    };
    // A row of 90, -50, 20 becomes 0.25, -0.5, 0.2. at() returns double, so whole-number settings
    // do not lose their fraction.
    h = at(0) / 360;
    s = at(1) / 100;
    b = at(2) / 100;
}
} // namespace

// These words begin the animation names. The empty string outside 0 to 3 lets the constructor test
// the first character before it calls playLane, which indexes arrays by lane.
const char* Note::colourOf(int lane) {
    switch (lane) {
    case 0:
        return "purple";
    case 1:
        return "blue";
    case 2:
        return "green";
    case 3:
        return "red";
    default:
        return "";
    }
}

// The weak pointer covers a screen that is gone, isDestroyed one that is still held but closed.
// Callers must handle an empty result; the constructor then leaves the speed out of a sustain's
// length.
std::optional<double> Note::runningSongSpeed() {
    auto screen = PlayState::instance.lock();
    if (!screen || screen->isDestroyed()) return std::nullopt;
    // With a game running, only the screen it shows counts; a screen kept alive elsewhere is stale.
    if (FlxG::game && FlxG::state() != screen) return std::nullopt;
    return screen->songSpeed;
}

Note::Note(double strumTime_, int noteData_, std::shared_ptr<Note> prev, bool sustainNote, bool inEditor_)
    : FlxSprite(0, 0) {
    // Set before the skin is loaded: reloadNote reads isSustainNote and inEditor to choose the
    // image, the animations and the size.
    prevNote_ = std::move(prev);
    isSustainNote = sustainNote;
    inEditor = inEditor_;

    x += (ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X) + 50;
    y -= 2000;
    strumTime = strumTime_;
    // Editor notes keep the time they were given; others are converted to song time.
    if (!inEditor) strumTime = talvi::SongClock::songTimeOf(strumTime);
    noteData = noteData_;

    // A negative lane skips the skin, the colour swap and the lane position, so the other methods
    // must cope with a null colorSwap.
    if (noteData > -1) {
        // texture_ starts out empty, which differs from "", so this first call does reach
        // reloadNote.
        set_texture("");
        colorSwap = sharedColorSwap(0, 0, 0);
        shader = colorSwap->shader;
        x += swagWidth * lane4(noteData);
        if (!isSustainNote) playLane(LaneAnim::Scroll, lane4(noteData));
    }

    if (!isSustainNote) {
        earlyHitMult = 1;
    } else {
        alpha = 0.8;
        multAlpha = 0.8;
        if (ClientPrefs::downScroll) flipY = true;
        // Centres the piece on the head: half the width before the end animation is added, half
        // the width after it taken away. With widths of 110 and 36, offsetX becomes 55 - 18 = 37.
        // The hitbox update between the two must stay, as it refreshes width.
        offsetX += width / 2;
        copyAngle = false;
        if (*colourOf(noteData)) playLane(LaneAnim::HoldEnd, noteData);
        updateHitbox();
        offsetX -= width / 2;
        if (PlayState::isPixelStage) offsetX += 30;

        std::shared_ptr<Note> before = prevNote_;
        // shared_from_this cannot be used inside a constructor, so a piece without a previous note
        // is reached through the plain pointer instead of prevNote().
        Note* p = before ? before.get() : this;
        if (p->isSustainNote) {
            // Each piece starts as the end of the hold. Once another follows, the earlier one
            // turns into a middle piece and is stretched to fill its step.
            if (*colourOf(p->noteData)) p->playLane(LaneAnim::Hold, p->noteData);
            // At a stepCrochet of 150 the factor is 1.5 * 1.05 = 1.575, and a song speed of 2
            // doubles it to 3.15.
            p->scale.y *= Conductor::stepCrochet / 100 * 1.05;
            if (auto speed = runningSongSpeed()) p->scale.y *= *speed;
            if (PlayState::isPixelStage) p->scale.y *= 1.19;
            p->updateHitbox();
        }
        if (PlayState::isPixelStage) {
            // reloadNote puts a sustain's old vertical scale back, so the pixel zoom has reached
            // only the width so far.
            scale.y *= PlayState::daPixelZoom;
            updateHitbox();
        }
    }
    x += offsetX;
}

// The header only declares this type. Code that destroys the unique_ptr, such as the note's
// destructor, needs the full definition and so belongs below it.
struct Note::EventText {
    std::string name, value1, value2;
};

namespace {
// A lasting string, so the getters can return a reference even when the note has no event.
const std::string& noText() {
    static const std::string empty;
    return empty;
}
// What a script stores in an event field: text, refused like any other text field when it is not.
std::string eventText(const Dynamic& v, std::string_view field) {
    // Throws before setEvent is called, so a refused value leaves the note's event as it was.
    std::string text;
    if (!talvi::DynConvert<std::string>::from(v, text))
        throw talvi::ReflectError("cannot store " + v.toString() + " in field " + std::string(field));
    return text;
}
} // namespace

const std::string& Note::eventName() const {
    return event_ ? event_->name : noText();
}
const std::string& Note::eventVal1() const {
    return event_ ? event_->value1 : noText();
}
const std::string& Note::eventVal2() const {
    return event_ ? event_->value2 : noText();
}

// Three states: noteType_ set gives its text, otherwise emptyType_ gives "", otherwise there is no
// type. The statics let all three be returned by reference.
const std::optional<std::string>& Note::noteType() const {
    static const std::optional<std::string> none, empty("");
    if (noteType_) return *noteType_;
    return emptyType_ ? empty : none;
}

// Replaces all three texts at once. They arrive by value, so a caller may pass this note's own
// texts back in.
void Note::setEvent(std::string name, std::string value1, std::string value2) {
    if (!event_) event_ = std::make_unique<EventText>();
    *event_ = {std::move(name), std::move(value1), std::move(value2)};
}

Note::~Note() {
    // A chart's notes form one long chain of previous notes: release it link by link, not by recursion.
    std::shared_ptr<Note> p = std::move(prevNote_);
    // A count of 1 means that nothing else holds this link. The walk stops at the first link owned
    // elsewhere, which must keep its own chain.
    while (p && p.use_count() == 1) {
        // Taken out before p is released, so that note's destructor finds no previous note and
        // does not recurse.
        std::shared_ptr<Note> next = std::move(p->prevNote_);
        p = std::move(next);
    }
}

// A note without a previous one must already be held by a shared_ptr here, as shared_from_this
// throws otherwise.
std::shared_ptr<Note> Note::prevNote() {
    if (prevNote_) return prevNote_;
    return std::static_pointer_cast<Note>(shared_from_this());
}

void Note::setPrevNote(std::shared_ptr<Note> note) {
    prevNote_ = note.get() == this ? nullptr : std::move(note);
}

std::optional<std::string> Note::set_texture(std::optional<std::string> value) {
    // An absent value and "" count as different and so cause a reload, though both end up as ""
    // for reloadNote.
    if (texture_ != value) reloadNote("", value.value_or(""));
    texture_ = value;
    return value;
}

std::optional<std::string> Note::set_noteType(std::optional<std::string> value) {
    const Dynamic& splash = PlayState::SONG.get("splashSkin");
    noteSplashTexture = splash.isString() ? std::optional<std::string>(*splash.stringPtr()) : std::nullopt;
    // The lane's colours go in first, so that the types below can replace them.
    if (colorSwap) {
        double h, s, b;
        laneColour(noteData, h, s, b);
        setColours(h, s, b);
    }
    if (noteData > -1 && value != noteType()) {
        const std::string v = value.value_or("");
        if (value && v == "Hurt Note") {
            // Reads mustPress as it stands now, so the note's side has to be set before its type.
            ignoreNote = mustPress;
            reloadNote("HURT");
            noteSplashTexture = "HURTnoteSplashes";
            // Cancels the lane's colour shift applied above, leaving the hurt skin in its own
            // colours.
            setColours(0, 0, 0);
            missHealth = isSustainNote ? 0.1 : 0.25;
            hitCausesMiss = true;
        } else if (value && v == "No Animation") {
            noAnimation = true;
        } else if (value && v == "Shoot Note") {
            reloadNote("SHOOT");
            noteSplashTexture = "SHOOTnoteSplashes";
        } else if (value && v == "Dodge Note") {
            reloadNote("SHOOT");
            noteSplashTexture = "SHOOTnoteSplashes";
            setColours(0, 0, 0);
            missHealth = 0.75;
        }
        // The empty type is kept as a flag, which spares an allocation for each such note.
        emptyType_ = value && value->empty();
        if (value && !emptyType_)
            noteType_ = std::make_unique<std::optional<std::string>>(value);
        else
            noteType_.reset();
    }
    // Copied last, so the splash gets the colours left by the type and not those of the lane
    // setting.
    if (colorSwap) {
        noteSplashHue = colorSwap->hue();
        noteSplashSat = colorSwap->saturation();
        noteSplashBrt = colorSwap->brightness();
    }
    return value;
}

// The lane must be 0 to 3, as it indexes the places unchecked.
void Note::playLane(LaneAnim kind, int lane) {
    static const char* const suffixes[] = {"Scroll", "holdend", "hold"};
    if (skin_) {
        // The stored places fit only the two sets of this skin. A note whose animations are no
        // longer one of them is played by name below.
        const bool sustainSet = animation.sharedSet() == skin_->sustain;
        if (sustainSet || animation.sharedSet() == skin_->head) {
            const auto& at = sustainSet ? skin_->sustainAt : skin_->headAt;
            const int* row = kind == LaneAnim::Scroll    ? at.scroll
                             : kind == LaneAnim::HoldEnd ? at.holdEnd
                                                         : at.hold;
            // A missing animation leaves the current one running.
            if (row[lane] >= 0) animation.playAt(row[lane]);
            return;
        }
    }
    // The suffixes follow the order of LaneAnim: HoldEnd in lane 0 gives "purpleholdend".
    animation.play(std::string(colourOf(lane)) + suffixes[int(kind)]);
}

void Note::setColours(double h, double s, double b) {
    if (!colorSwap) return;
    if (ownColorSwap_) {
        colorSwap->set(h, s, b);
        return;
    }
    // Checked first, so that unchanged colours cost no lookup in the map of swaps.
    if (colorSwap->hue() == h && colorSwap->saturation() == s && colorSwap->brightness() == b) return;
    auto next = sharedColorSwap(h, s, b);
    // A shader that a script put in place is left alone; only the swap's own shader moves along
    // with the swap.
    if (shader == colorSwap->shader) shader = next->shader;
    colorSwap = std::move(next);
}

std::shared_ptr<ColorSwap> Note::ownColorSwap() {
    if (!colorSwap || ownColorSwap_) return colorSwap;
    auto own = std::make_shared<ColorSwap>();
    own->set(colorSwap->hue(), colorSwap->saturation(), colorSwap->brightness());
    // The time and outline values are copied along with the colours, so the note looks the same
    // after the change.
    own->shader->uTime().value = colorSwap->shader->uTime().value;
    own->shader->awesomeOutline().value = colorSwap->shader->awesomeOutline().value;
    if (shader == colorSwap->shader) shader = own->shader;
    colorSwap = std::move(own);
    ownColorSwap_ = true;
    return colorSwap;
}

// The given swap counts as the note's own, so setColours writes into it directly. The shader is
// not touched.
void Note::setColorSwap(std::shared_ptr<ColorSwap> swap) {
    colorSwap = std::move(swap);
    ownColorSwap_ = true;
}

std::shared_ptr<FlxGraphicsShader> Note::scriptShader() {
    // A script may write through the shader too, so handing out the shared one would recolour
    // other notes.
    if (colorSwap && !ownColorSwap_ && shader == colorSwap->shader) ownColorSwap();
    return shader;
}

void Note::reloadNote(const std::string& prefix, const std::string& tex, const std::string& suffix) {
    // Every note of a chart comes here: the names are read in place and the key is written at once,
    // with no string made on the way.
    std::string_view skin = tex;
    // The skin comes from the argument, then from the chart's arrowSkin, then from the default
    // name.
    if (skin.empty()) skin = chartSkin("arrowSkin");
    if (skin.empty()) skin = "NOTE_assets";

    // Copied as text because the animations are about to be replaced; the same name is started
    // again further down.
    std::string animName = animation.curAnim ? animation.curAnim->name : std::string();
    double lastScaleY = scale.y;

    // The prefix goes after the folder: "HURT" with "skins/NOTE_assets" gives
    // "skins/HURTNOTE_assets".
    const size_t slash = skin.rfind('/');
    std::string key;
    if (slash == std::string_view::npos)
        key.assign(prefix).append(skin).append(suffix);
    else
        key.assign(skin.substr(0, slash + 1)).append(prefix).append(skin.substr(slash + 1)).append(suffix);

    if (PlayState::isPixelStage) {
        // Pixel sustains come from a separate image, such as "pixelUI/NOTE_assetsENDS".
        std::string image = "pixelUI/" + key + (isSustainNote ? "ENDS" : "");
        NoteSharedSkin& skin = sharedSkin(image, true);
        skin_ = &skin;
        const auto& anims = isSustainNote ? skin.sustain : skin.head;
        // The frames can be valid while this kind's set is still null, when only the other kind
        // has been loaded. Both are needed to skip loading.
        if (auto frames = stillValid(skin); frames && anims) {
            setFrames(frames);
            setGraphicSize(int(width * PlayState::daPixelZoom));
            animation.useShared(anims);
        } else {
            uint64_t generation = talvi::files::generation();
            auto src = Paths::image(image);
            // Loaded whole first to learn its size, then again cut into cells: 4 columns, with 5
            // rows for heads or 2 for sustains. A head image of 68 by 85 gives cells of 17 by 17.
            loadGraphic(src);
            double w = width / 4, h = height / (isSustainNote ? 2 : 5);
            loadGraphic(src, true, int(std::floor(w)), int(std::floor(h)));
            setGraphicSize(int(width * PlayState::daPixelZoom));
            loadPixelNoteAnims();
            remember(skin, generation, *this, isSustainNote);
        }
        antialiasing = false;
    } else {
        NoteSharedSkin& skin = sharedSkin(key, false);
        skin_ = &skin;
        const auto& anims = isSustainNote ? skin.sustain : skin.head;
        if (auto frames = stillValid(skin); frames && anims) {
            setFrames(frames);
            animation.useShared(anims);
            sizeToAtlas();
        } else {
            uint64_t generation = talvi::files::generation();
            // loadNoteAnims also sizes the note, matching the sizeToAtlas call of the shared path.
            setFrames(Paths::getSparrowAtlas(key));
            loadNoteAnims();
            remember(skin, generation, *this, isSustainNote);
        }
        antialiasing = ClientPrefs::globalAntialiasing;
    }
    if (isSustainNote) {
        // A sustain's length lives in its vertical scale, which the sizing above has overwritten.
        scale.y = lastScaleY;
        if (ClientPrefs::keSustains) scale.y *= 0.75;
    }
    updateHitbox();
    if (!animName.empty()) animation.play(animName, true);
    if (inEditor) {
        // Comes last, so in the editor the grid cell's size wins over every scale set above.
        setGraphicSize(ChartingState::GRID_SIZE, ChartingState::GRID_SIZE);
        updateHitbox();
    }
}

void Note::loadNoteAnims() {
    // The 0 that ends the prefix picks names like "green0000" and keeps out "green hold piece".
    animation.addByPrefix("greenScroll", "green0");
    animation.addByPrefix("redScroll", "red0");
    animation.addByPrefix("blueScroll", "blue0");
    animation.addByPrefix("purpleScroll", "purple0");
    if (isSustainNote) {
        // Prefixes are matched against the frame names in the atlas, so their text can change only
        // together with it.
        animation.addByPrefix("purpleholdend", "pruple end hold");
        animation.addByPrefix("greenholdend", "green hold end");
        animation.addByPrefix("redholdend", "red hold end");
        animation.addByPrefix("blueholdend", "blue hold end");
        animation.addByPrefix("purplehold", "purple hold piece");
        animation.addByPrefix("greenhold", "green hold piece");
        animation.addByPrefix("redhold", "red hold piece");
        animation.addByPrefix("bluehold", "blue hold piece");
    }
    sizeToAtlas();
}

void Note::sizeToAtlas() {
    // The cast drops the fraction: a frame 157 wide becomes 109.
    setGraphicSize(int(width * 0.7));
    updateHitbox();
}

void Note::loadPixelNoteAnims() {
    for (int lane = 0; lane < 4; ++lane) {
        std::string c = colourOf(lane);
        if (isSustainNote) {
            // Cells count row by row, four to a row. In the sustain image lane 2 takes its end
            // from cell 6 and its middle from cell 2; head notes use the second row of theirs.
            animation.add(c + "holdend", {lane + 4});
            animation.add(c + "hold", {lane});
        } else {
            animation.add(c + "Scroll", {lane + 4});
        }
    }
}

void Note::update(double elapsed) {
    FlxSprite::update(elapsed);
    double p = Conductor::songPosition, z = Conductor::safeZoneOffset;
    if (mustPress) {
        // The late side has the full window, the early side is scaled. With p at 10000 and z at
        // 160, a head (1) can be hit from 9840 to 10160, a sustain (0.5) up to 10080, both ends
        // excluded.
        canBeHit = strumTime > p - z && strumTime < p + z * earlyHitMult;
        if (strumTime < p - z && !wasGoodHit) tooLate = true;
    } else {
        canBeHit = false;
        // Notes of the other side count as hit once their time comes.
        if (p >= strumTime) wasGoodHit = true;
    }
    // Lowers alpha but does not raise a note that is already fainter.
    if (tooLate && !inEditor && alpha > 0.3) alpha = 0.3;
}

void Note::registerType(talvi::TypeBuilder<Note>& type) {
    type.name("Note").flags(0);
    // Scripts use the quoted names, so renaming one breaks them. Reading colorSwap or shader here
    // can give the note its own swap.
    type.staticField("swagWidth", &Note::swagWidth)
        .staticField("PURP_NOTE", &Note::PURP_NOTE)
        .staticField("BLUE_NOTE", &Note::BLUE_NOTE)
        .staticField("GREEN_NOTE", &Note::GREEN_NOTE)
        .staticField("RED_NOTE", &Note::RED_NOTE)
        .field("strumTime", &Note::strumTime)
        .field("mustPress", &Note::mustPress)
        .field("noteData", &Note::noteData)
        .field("canBeHit", &Note::canBeHit)
        .field("tooLate", &Note::tooLate)
        .field("wasGoodHit", &Note::wasGoodHit)
        .field("ignoreNote", &Note::ignoreNote)
        .field("hitByOpponent", &Note::hitByOpponent)
        .field("noteWasHit", &Note::noteWasHit)
        .property(
            "prevNote", [](Note& n) { return Dynamic(n.prevNote()); },
            [](Note& n, const Dynamic& v) { n.setPrevNote(v.asObject<Note>()); })
        .field("sustainLength", &Note::sustainLength)
        .field("isSustainNote", &Note::isSustainNote)
        .property("noteType", &Note::noteType, &Note::set_noteType)
        .property(
            "eventName", [](Note& n) { return Dynamic(n.eventName()); },
            [](Note& n, const Dynamic& v) {
                // setEvent replaces all three texts, so the other two are passed back unchanged.
                n.setEvent(eventText(v, "eventName"), n.eventVal1(), n.eventVal2());
            })
        .property(
            "eventVal1", [](Note& n) { return Dynamic(n.eventVal1()); },
            [](Note& n, const Dynamic& v) {
                n.setEvent(n.eventName(), eventText(v, "eventVal1"), n.eventVal2());
            })
        .property(
            "eventVal2", [](Note& n) { return Dynamic(n.eventVal2()); },
            [](Note& n, const Dynamic& v) {
                n.setEvent(n.eventName(), n.eventVal1(), eventText(v, "eventVal2"));
            })
        .property("colorSwap", &Note::ownColorSwap, &Note::setColorSwap)
        .property("shader", &Note::scriptShader, &Note::setScriptShader)
        .field("inEditor", &Note::inEditor)
        .field("earlyHitMult", &Note::earlyHitMult)
        .field("noteSplashDisabled", &Note::noteSplashDisabled)
        .field("noteSplashTexture", &Note::noteSplashTexture)
        .field("noteSplashHue", &Note::noteSplashHue)
        .field("noteSplashSat", &Note::noteSplashSat)
        .field("noteSplashBrt", &Note::noteSplashBrt)
        .field("offsetX", &Note::offsetX)
        .field("offsetY", &Note::offsetY)
        .field("offsetAngle", &Note::offsetAngle)
        .field("multAlpha", &Note::multAlpha)
        .field("copyX", &Note::copyX)
        .field("copyY", &Note::copyY)
        .field("copyAngle", &Note::copyAngle)
        .field("copyAlpha", &Note::copyAlpha)
        .field("hitHealth", &Note::hitHealth)
        .field("missHealth", &Note::missHealth)
        .property("texture", &Note::texture, &Note::set_texture)
        .field("noAnimation", &Note::noAnimation)
        .field("hitCausesMiss", &Note::hitCausesMiss)
        .field("distance", &Note::distance)
        .method("loadNoteAnims", &Note::loadNoteAnims)
        .method("loadPixelNoteAnims", &Note::loadPixelNoteAnims)
        .method("reloadNote", &Note::reloadNote)
        .method("set_noteType", &Note::set_noteType)
        .method("set_texture", &Note::set_texture);
}
