// The play-test screen: construction, set-up, the song and its notes, and leaving.
#include "editors/EditorPlayState.h"

#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "editors/ChartingState.h"
#include "editors/EditorLua.h"
#include "menus/LoadingState.h"
#include "menus/MenuImage.h"
#include "play/NoteBuild.h"
#include "play/PlayState.h"
#include "play/RatingPopUp.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxMath.h"
#include "engine/display/FlxColor.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Files.h"
#include "engine/tween/FlxEase.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "shell/MenuKit.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace editors {

namespace {
// The slowest scroll the game runs at (the gameplay screen clamps to the same): no division by zero.
constexpr double MIN_SPEED = 0.01;

// Hue in degrees, saturation and brightness 0..1, as an opaque colour.
uint32_t colourFromHSB(double hue, double sat, double brt) {
    // c is the spread between the strongest and weakest channel, h the position in six sectors of
    // 60 degrees, and x the middle channel. Hue 90, saturation 0.5, brightness 0.8 gives c = 0.4,
    // h = 1.5, x = 0.2; sector 1 makes (0.2, 0.4, 0), and adding m = 0.4 gives (0.6, 0.8, 0.4).
    const double c = brt * sat;
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    // Lifts all three channels equally, so the strongest one ends at exactly `brt`.
    const double m = brt - c;
    return FlxColor::fromRGBFloat(r + m, g + m, b + m);
}

// The zero scroll factor keeps the text in place when the camera moves. The caller still has to
// add the text to the screen.
std::shared_ptr<FlxText> hudText(double x, double y, double width, const std::string& text, int size,
                                 FlxTextAlign align, double border) {
    auto t = std::make_shared<FlxText>(x, y, width, text, size);
    menukit::textStyle(*t, size, align);
    t->scrollFactor.set(0, 0);
    t->setBorderSize(border);
    return t;
}
} // namespace

EditorPlayState::EditorPlayState(double startPos)
    : noteTypeMap(std::make_unique<std::vector<std::pair<std::string, bool>>>()) {
    this->startPos = startPos;
    Conductor::songPosition = startPos;
    // Both lead-in values use the crochet in force at construction; generateSong may change the
    // tempo later and does not recompute them.
    startOffset = Conductor::crochet;
    timerToStart = startOffset;
}

EditorPlayState::~EditorPlayState() = default;

double EditorPlayState::roundedSpeed() {
    const double speed = FlxMath::roundDecimal(PlayState::SONG.get("speed").asFloat(), 2);
    // Catches a speed that is not a finite number as well as one that is too small: 2.347 is
    // rounded to 2.35 and kept, while 0.004 is rounded to 0 and becomes 0.01.
    return std::isfinite(speed) && speed >= MIN_SPEED ? speed : MIN_SPEED;
}

// Orders by strumTime, earliest first, and gives 0 for equal times. Neither note may be null.
int EditorPlayState::sortByShit(const Ptr<Note>& a, const Ptr<Note>& b) {
    if (a->strumTime < b->strumTime) return -1;
    if (a->strumTime > b->strumTime) return 1;
    return 0;
}

// The order of the steps matters. The strum line's height must be final and the three strum groups
// must exist before the arrows are made, and generateSong must run before the script loop, because
// it collects the note types that the loop goes through.
void EditorPlayState::create() {
    auto bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat");
    bg->scrollFactor.set(0, 0);
    const int hue = FlxG::random.int_(0, 359);
    const double sat = FlxG::random.float_(0, 0.8);
    const double brt = FlxG::random.float_(0.3, 1);
    bg->color = colourFromHSB(hue, sat, brt);
    add(bg);

    // Not added to the screen here: it serves as a position whose y the arrows copy.
    strumLine = std::make_shared<FlxSprite>(
        ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X, 50);
    strumLine->makeGraphic(FlxG::width, 10);
    if (ClientPrefs::downScroll) strumLine->y = FlxG::height - 150;
    strumLine->scrollFactor.set(0, 0);

    comboGroup = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(comboGroup);
    strumLineNotes = std::make_shared<FlxTypedGroup<StrumNote>>();
    opponentStrums = std::make_shared<FlxTypedGroup<StrumNote>>();
    playerStrums = std::make_shared<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);

    generateStaticArrows(0);
    generateStaticArrows(1);
    // Hidden rather than removed, so strumLineNotes keeps eight entries, the opponent's arrows
    // first and the player's after them.
    if (ClientPrefs::middleScroll)
        for (const auto& strum : opponentStrums->members)
            if (strum) strum->visible = false;

    grpNoteSplashes = std::make_shared<FlxTypedGroup<NoteSplash>>();
    add(grpNoteSplashes);
    // A splash with alpha 0 is in the group from the start, so the cost of building this first one
    // falls into the set-up.
    auto warm = std::make_shared<NoteSplash>(100, 100, 0);
    grpNoteSplashes->add(warm);
    warm->alpha = 0;

    const std::string song = PlayState::SONG.get("song").asString();
    // Made even for a song without voices, because generateSong pauses it without a test.
    vocals = std::make_shared<FlxSound>();
    if (PlayState::SONG.get("needsVoices").asBool()) vocals->loadEmbedded(Paths::voices(song));

    // Fills noteTypeMap for the loop below and loads the instrumental, whose length the scripts
    // receive as songLength.
    generateSong(song);

    for (const auto& [type, used] : *noteTypeMap) {
        // A type that would lead out of the mod folders (absolute, "..") has no script.
        if (!talvi::files::contain("mods", "custom_notetypes/" + type + ".lua")) continue;
        const std::string path = Paths::modFolders("custom_notetypes/" + type + ".lua");
        if (!Paths::isFile(path)) continue;
        // The constructor runs the whole script, onCreate included, so the script's work on the
        // screen is done before the timer starts.
        auto host = std::make_shared<EditorLua>(path);
        scripts_.push_back(host);
        // The timer holds host and screen weakly, which leaves scripts_ as the owner: once destroy
        // has dropped the hosts, a late timer finds nothing to do.
        std::weak_ptr<EditorLua> weakHost = host;
        std::weak_ptr<EditorPlayState> weakSelf = self<EditorPlayState>();
        auto timer = std::make_shared<FlxTimer>();
        timer->start(0.1, [weakHost, weakSelf](FlxTimer&) {
            auto h = weakHost.lock();
            if (!h) return;
            h->stop();
            // The local `h` keeps the host alive until the callback returns, even though its entry
            // is erased here.
            if (auto s = weakSelf.lock()) std::erase(s->scripts_, h);
        });
    }
    // The reflected noteTypeMap property reads null from here on; scripts could still see the map
    // during onCreate.
    noteTypeMap.reset();

    scoreTxt =
        hudText(0, FlxG::height - 50, FlxG::width, "Hits: 0 | Misses: 0", 20, FlxTextAlign::CENTER, 1.25);
    // The setting hides only the score; the beat, step and ESC lines stay visible.
    scoreTxt->visible = !ClientPrefs::hideHud;
    add(scoreTxt);
    beatTxt = hudText(10, 610, FlxG::width, "Beat: 0", 20, FlxTextAlign::CENTER, 1.25);
    add(beatTxt);
    stepTxt = hudText(10, 640, FlxG::width, "Step: 0", 20, FlxTextAlign::CENTER, 1.25);
    add(stepTxt);
    add(hudText(10, FlxG::height - 24, 0, "Press ESC to Go Back to Chart Editor", 16, FlxTextAlign::LEFT, 2));

    // Both callbacks capture `this` directly, so the pop-ups must not outlive the screen; destroy
    // releases them before the base class is torn down.
    popUps_ = std::make_shared<RatingPopUp>(
        [this](const Ptr<FlxSprite>& s) {
            if (comboGroup) comboGroup->add(s);
        },
        [this](const Ptr<FlxSprite>& s) {
            if (comboGroup) comboGroup->remove(s, true);
        });
    std::weak_ptr<EditorPlayState> weakSelf = self<EditorPlayState>();
    // The keyboard object is global and outlives the screen, so the listener holds the screen
    // weakly, and its id is kept for destroy to remove.
    keyListener_ = FlxG::keys.onKeyDown.add([weakSelf](const talvi::KeyboardEvent& e) {
        if (auto s = weakSelf.lock()) s->onKeyDown(e);
    });

    FlxG::mouse.setVisible(false);
    MusicBeatState::create();
}

void EditorPlayState::generateSong(const std::string& dataPath) {
    // Started at volume 0 and paused at once, which makes the length available without a sound
    // being heard. It does not loop, so reaching the end can lead to endSong.
    FlxG::sound.playMusic(Paths::inst(dataPath), 0, false);
    auto& music = FlxG::sound.music;
    if (music) {
        music->pause();
        // The music hangs on the global sound object and can outlast this screen, so the callback
        // must not own the screen.
        std::weak_ptr<EditorPlayState> weakSelf = self<EditorPlayState>();
        music->onComplete = [weakSelf] {
            if (auto s = weakSelf.lock()) s->endSong();
        };
    }
    vocals->pause();
    vocals->setVolume(0);

    // A tempo that is missing or not positive keeps the one the chart editor left.
    const double bpm = PlayState::SONG.get("bpm").asFloat();
    if (std::isfinite(bpm) && bpm > 0) Conductor::changeBPM(bpm);

    // This group starts empty; the built notes wait in unspawnNotes.
    notes = std::make_shared<FlxTypedGroup<Note>>();
    add(notes);

    notefield::BuildPolicy policy;
    policy.startAt = startPos;
    policy.speed = roundedSpeed();
    // Without a track, or with one that has no buffer, the policy gets 0 in place of a length.
    policy.songEnd = music && music->buffer() ? music->length() : 0;
    auto built = notefield::buildNotes(PlayState::SONG, policy);
    unspawnNotes = std::move(built.notes);
    // An entry without a name is skipped, so each pair in the map has a type to look up as a
    // script.
    for (const auto& type : built.types)
        if (type) noteTypeMap->emplace_back(*type, true);
    generatedMusic = true;
}

// Player 1 means the player's side and any other value the opponent's. Each arrow is one object in
// two groups, its side's and strumLineNotes; create adds only the latter to the screen, so no
// arrow is drawn twice.
void EditorPlayState::generateStaticArrows(int player) {
    for (int i = 0; i < 4; ++i) {
        auto arrow = std::make_shared<StrumNote>(ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL
                                                                           : PlayState::STRUM_X,
                                                 strumLine->y, i, player);
        // Starts invisible because the tween below fades it in to full alpha over half a second.
        arrow->alpha = 0;
        FlxTween::tween(arrow, {{"alpha", 1}}, 0.5, {.ease = FlxEase::circOut});
        if (player == 1)
            playerStrums->add(arrow);
        else
            opponentStrums->add(arrow);
        strumLineNotes->add(arrow);
        // Called last, when both groups already hold the arrow.
        arrow->postAddedToGroup();
    }
}

void EditorPlayState::leave() {
    // ESC and the end of the instrumental in one frame make one switch.
    if (leaving_) return;
    // Set before the switch, so a further call made while it is under way stops at the guard.
    leaving_ = true;
    ++leaveCalls_;
    MusicBeatState::switchState(LoadingState::getNextState(std::make_shared<ChartingState>()));
}

void EditorPlayState::endSong() {
    leave();
}

void EditorPlayState::destroy() {
    // A repeated call must not release the listener, hosts and sounds again.
    if (isDestroyed()) return;
    if (keyListener_) FlxG::keys.onKeyDown.remove(keyListener_);
    keyListener_ = 0;
    // A switch within the hosts' 0.1 s cancels their timers: close them here.
    auto open = std::move(scripts_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. The hosts are
    // then stopped from the local list while scripts_ is already empty.
    scripts_.clear();
    for (const auto& h : open)
        h->stop();
    if (auto& music = FlxG::sound.music) {
        music->stop();
        // The sound object stays behind for the next screen, so this screen's callback has to be
        // taken off it.
        music->onComplete = {};
    }
    // create does not add the vocals to the screen, so they are stopped and destroyed by hand.
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    popUps_.reset();
    MusicBeatState::destroy();
}

// These names are the ones scripts use in getProperty and the group functions, so renaming one
// breaks the scripts that use it.
void EditorPlayState::registerType(talvi::TypeBuilder<EditorPlayState>& type) {
    type.name("editors.EditorPlayState")
        .field("strumLine", &EditorPlayState::strumLine)
        .field("comboGroup", &EditorPlayState::comboGroup)
        .field("strumLineNotes", &EditorPlayState::strumLineNotes)
        .field("opponentStrums", &EditorPlayState::opponentStrums)
        .field("playerStrums", &EditorPlayState::playerStrums)
        .field("grpNoteSplashes", &EditorPlayState::grpNoteSplashes)
        .field("notes", &EditorPlayState::notes)
        .field("unspawnNotes", &EditorPlayState::unspawnNotes)
        .field("generatedMusic", &EditorPlayState::generatedMusic)
        .field("vocals", &EditorPlayState::vocals)
        .field("startOffset", &EditorPlayState::startOffset)
        .field("startPos", &EditorPlayState::startPos)
        .field("scoreTxt", &EditorPlayState::scoreTxt)
        .field("stepTxt", &EditorPlayState::stepTxt)
        .field("beatTxt", &EditorPlayState::beatTxt)
        .field("timerToStart", &EditorPlayState::timerToStart)
        .property(
            "noteTypeMap",
            [](EditorPlayState& s) {
                // Null once create has dropped the map. Otherwise each read builds a new object
                // from the pairs, so changing that object does not change the screen's list.
                if (!s.noteTypeMap) return Dynamic();
                Dynamic out = Dynamic::object();
                for (const auto& [name, used] : *s.noteTypeMap)
                    out.set(name, used);
                return out;
            },
            [](EditorPlayState& s, const Dynamic& v) {
                // Only null has an effect, and it drops the map; other values are ignored.
                if (v.isNull()) s.noteTypeMap.reset();
            })
        .field("songHits", &EditorPlayState::songHits)
        .field("songMisses", &EditorPlayState::songMisses)
        .field("startingSong", &EditorPlayState::startingSong)
        .field("combo", &EditorPlayState::combo)
        .field("COMBO_X", &EditorPlayState::COMBO_X)
        .field("COMBO_Y", &EditorPlayState::COMBO_Y);
}

} // namespace editors
