/*
 * Plays a dialogue scene whose look depends on the current song. The constructor builds the
 * sprites, and update then drives everything: the box's opening animation ends, the first line
 * starts typing, and the accept key either completes the line or moves to the next. The front
 * entry of dialogueList is always the line in hand, and its speaker decides which portrait shows.
 * After the last line beginEnding fades the parts out, calls finishThing and kills the box. For a
 * song without an entry in kLooks only the backdrop is shown, and update leaves the dialogue
 * alone.
 */
#include "cutscenes/DialogueBox.h"

#include "controls/Controls.h"
#include "controls/PlayerSettings.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTimer.h"
#include "engine/ui/FlxTypeText.h"
#include "play/PlayState.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// One song's appearance. The song field must be lower case, because it is compared with a lowered
// name. restFrame is the single frame the box holds once it is open.
struct SongLook {
    const char* song;
    const char* music; // none when null
    const char* atlas;
    const char* openPrefix;
    int restFrame;
};

// The three pixel songs; any other keeps only its lines and backdrop.
constexpr SongLook kLooks[] = {
    {"harkun", "Recess", "retro/pixelUI/dialogueBox-pixel", "Text Box Appear", 4},
    {"briars", nullptr, "retro/pixelUI/dialogueBox-harkunMad", "HARKUN ANGRY IMPACT SPEECH", 4},
    {"brambles", "RecessScary", "retro/pixelUI/dialogueBox-evil", "Wraith Textbox spawn", 11},
};

// The result points into the constant table, so it stays valid for the whole run. Null means the
// song has no look of its own.
const SongLook* lookFor(const std::string& song) {
    for (const auto& l : kLooks)
        if (song == l.song) return &l;
    return nullptr;
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 can be in a plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    // Both ends are inclusive, hence the + 1: for "  hi " a is 2 and b is 3, which gives two
    // characters.
    return s.substr(a, b - a + 1);
}

// Scales a pixel-art sprite up to the game's pixel zoom, a little smaller.
void pixelScale(FlxSprite& s) {
    s.setGraphicSize(std::trunc(s.width * PlayState::daPixelZoom * 0.9));
    s.updateHitbox();
}

} // namespace

// Expects ":speaker:text". For ":dad:Hello" the colons are at 0 and 4, the speaker is "dad", the
// cut is 3 + 2 = 5 and the text is "Hello". With ":dad" alone the rest of the line is the speaker
// and the text is empty.
DialogueBox::Line DialogueBox::splitLine(const std::string& line) {
    Line out;
    size_t first = line.find(':');
    if (first != std::string::npos) {
        size_t second = line.find(':', first + 1);
        out.speaker =
            line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // A line too short for its cut has no text rather than an error.
    size_t cut = out.speaker.size() + 2;
    out.text = cut < line.size() ? trimmed(line.substr(cut)) : "";
    return out;
}

DialogueBox::DialogueBox(bool talkingRight, std::vector<std::string> list) {
    (void)talkingRight;
    // PlayState::SONG has to be set before the box is built. Lowering the name once lets every
    // later comparison use lower-case literals.
    song_ = lower(PlayState::SONG.get("song").asString());
    const SongLook* look = lookFor(song_);

    if (look && look->music) {
        FlxG::sound.playMusic(Paths::music(look->music), 0);
        if (FlxG::sound.music) FlxG::sound.music->fadeIn(1, 0, 0.8);
    }

    bgFade = std::make_shared<FlxSprite>(-200, -200);
    // Larger than the screen and shifted up and left, so it overlaps the edges: at a game width of
    // 1280 it spans -200 to 1464.
    bgFade->makeGraphic(int(FlxG::width * 1.3), int(FlxG::height * 1.3), 0xFFB3DFD8);
    bgFade->scrollFactor.set(0, 0);
    bgFade->alpha = 0;
    add(bgFade);

    // The box cancels its timers when it goes, so `this` is enough; a callback holding only a
    // pointer sits inside its function object, and the manager's copy of it at each loop allocates
    // nothing.
    auto fadeIn = std::make_shared<FlxTimer>();
    fadeIn->start(
        0.83,
        [this](FlxTimer&) {
            if (!bgFade) return;
            // Five ticks of 0.14 reach 0.7 after about 4.15 seconds; the min keeps rounding from
            // passing that.
            bgFade->alpha = std::min(bgFade->alpha + 1.0 / 5 * 0.7, 0.7);
        },
        5);
    timers_.push_back(fadeIn);

    box = std::make_shared<FlxSprite>(-20, 45);
    // Leaving here keeps swagDialogue null, which is what update and startDialogue test before
    // touching the other parts.
    if (!look) {
        dialogueList = std::move(list);
        return;
    }

    if (song_ == "briars") FlxG::sound.play(Paths::sound("ANGRY_TEXT_BOX"));
    if (auto frames = Paths::getSparrowAtlas(look->atlas)) box->setFrames(frames);
    box->animation.addByPrefix("normalOpen", look->openPrefix, 24, false);
    box->animation.addByIndices("normal", std::string(look->openPrefix) + " instance 1", {look->restFrame},
                                "", 24);
    if (song_ == "brambles") {
        face = std::make_shared<FlxSprite>(320, 170);
        face->loadGraphic(Paths::image("retro/wraithFaceForward"));
        face->setGraphicSize(face->width * 6);
        add(face);
    }

    dialogueList = std::move(list);

    portraitLeft = std::make_shared<FlxSprite>(-20, 40);
    if (auto frames = Paths::getSparrowAtlas("retro/harkunPortrait")) portraitLeft->setFrames(frames);
    portraitLeft->animation.addByPrefix("enter", "Harkun Portrait Enter", 24, false);
    pixelScale(*portraitLeft);
    portraitLeft->scrollFactor.set(0, 0);
    // Members draw in the order they are added, so the portraits, added before the box, appear
    // behind it.
    add(portraitLeft);
    portraitLeft->visible = false;

    portraitRight = std::make_shared<FlxSprite>(0, 40);
    if (auto frames = Paths::getSparrowAtlas("retro/bfPortrait")) portraitRight->setFrames(frames);
    portraitRight->animation.addByPrefix("enter", "Boyfriend portrait enter", 24, false);
    pixelScale(*portraitRight);
    portraitRight->scrollFactor.set(0, 0);
    add(portraitRight);
    portraitRight->visible = false;

    // update waits for this animation to finish before it lets the dialogue begin.
    box->animation.play("normalOpen");
    pixelScale(*box);
    add(box);
    // Centring depends on the width, so it has to follow pixelScale.
    box->screenCenter(FlxAxes::X);
    portraitLeft->screenCenter(FlxAxes::X);

    handSelect = std::make_shared<FlxSprite>(1042, 590);
    handSelect->loadGraphic(Paths::getPath("images/retro/pixelUI/hand_textbox.png", "IMAGE"));
    pixelScale(*handSelect);
    handSelect->visible = false;
    add(handSelect);

    int fieldWidth = int(FlxG::width * 0.6);
    // The shadow of the typed text: two pixels right and down of swagDialogue, and added first so
    // it lies underneath.
    dropText = std::make_shared<FlxText>(242, 502, fieldWidth, "", 32);
    dropText->setFont("Pixel Arial 11 Bold");
    dropText->color = 0xD89494;
    add(dropText);

    swagDialogue = std::make_shared<FlxTypeText>(240, 500, fieldWidth, "", 32);
    swagDialogue->setFont("Pixel Arial 11 Bold");
    swagDialogue->color = 0x3F2021;
    if (auto click = FlxG::sound.load(Paths::sound("pixelText"), 0.6)) swagDialogue->sounds = {click};
    add(swagDialogue);
}

DialogueBox::~DialogueBox() {
    // Covers a box dropped without destroy; after destroy the list is already empty.
    for (auto& t : timers_)
        t->cancel();
}

void DialogueBox::destroy() {
    // Timers stop before the group tears down its members, since their callbacks use those
    // sprites.
    for (auto& t : timers_)
        t->cancel();
    timers_.clear();
    FlxSpriteGroup::destroy();
}

// Replaces the front entry with its bare text, so it must run once per line. ":dad:Hi" leaves
// "Hi"; a second call would find no speaker and cut that to nothing.
void DialogueBox::cleanDialog() {
    if (dialogueList.empty()) return;
    Line l = splitLine(dialogueList[0]);
    curCharacter = l.speaker;
    dialogueList[0] = l.text;
}

void DialogueBox::startDialogue() {
    cleanDialog();
    if (!swagDialogue) return;
    swagDialogue->resetText(dialogueList.empty() ? "" : dialogueList[0]);
    std::weak_ptr<bool> alive = alive_;
    // Runs when the line is fully typed. The weak token stops it from using `this` once the box is
    // gone.
    swagDialogue->start(0.04, true, [this, alive] {
        if (alive.expired()) return;
        if (handSelect) handSelect->visible = true;
        dialogueEnded = true;
    });
    handSelect->visible = false;
    // While this is false, accept completes the typing instead of advancing.
    dialogueEnded = false;

    if (curCharacter == "dad") {
        portraitRight->visible = false;
        // The entrance plays only if the portrait was hidden, so consecutive lines by one speaker
        // do not repeat it. A speaker other than "dad" or "bf" leaves both portraits as they are.
        if (!portraitLeft->visible) {
            if (song_ == "harkun") portraitLeft->visible = true;
            portraitLeft->animation.play("enter");
        }
    } else if (curCharacter == "bf") {
        portraitLeft->visible = false;
        if (!portraitRight->visible) {
            portraitRight->visible = true;
            portraitRight->animation.play("enter");
        }
    }
    if (nextDialogueThing) nextDialogueThing();
}

void DialogueBox::update(double elapsed) {
    if (swagDialogue) {
        if (song_ == "briars") portraitLeft->visible = false;
        if (song_ == "brambles") {
            portraitLeft->visible = false;
            swagDialogue->color = 0xFFFFFF;
            dropText->color = 0x000000;
        }
        // Typing advances in the group update at the end, so the shadow shows the text as of the
        // previous frame.
        dropText->setText(swagDialogue->text());
        // Switching to "normal" makes the name test fail from then on, so this opens the dialogue
        // once.
        if (box->animation.curAnim && box->animation.name() == "normalOpen" && box->animation.finished()) {
            box->animation.play("normal");
            dialogueOpened = true;
        }
        if (dialogueOpened && !dialogueStarted) {
            dialogueStarted = true;
            // Nothing to say: close at once rather than wait on an empty line.
            if (dialogueList.empty())
                beginEnding();
            else
                startDialogue();
        }
        auto& p1 = PlayerSettings::player1;
        // player1 is null before PlayerSettings::init and after reset; accept then simply reads
        // false.
        bool accept = p1 && p1->controls && p1->controls->ACCEPT();
        if (accept) {
            if (dialogueEnded) {
                // The last line stays in the list while shown, so size 1 means nothing follows.
                // isEnding keeps further presses from starting a second set of timers and calling
                // finishThing twice.
                if (dialogueList.size() <= 1) {
                    if (!isEnding) beginEnding();
                } else {
                    // The finished line must go first, because startDialogue splits whatever is at
                    // the front.
                    dialogueList.erase(dialogueList.begin());
                    startDialogue();
                    FlxG::sound.play(Paths::sound("clickText"), 0.8);
                }
            } else if (dialogueStarted) {
                FlxG::sound.play(Paths::sound("clickText"), 0.8);
                swagDialogue->skip();
                if (skipDialogueThing) skipDialogueThing();
            }
        }
    }
    FlxSpriteGroup::update(elapsed);
}

// Two timers run side by side: the fade takes five steps of 0.2, one second in all, and the close
// comes at 1.5 seconds, together with the end of the music fade.
void DialogueBox::beginEnding() {
    isEnding = true;
    FlxG::sound.play(Paths::sound("clickText"), 0.8);
    if ((song_ == "harkun" || song_ == "brambles") && FlxG::sound.music) FlxG::sound.music->fadeOut(1.5, 0);

    std::weak_ptr<bool> alive = alive_;
    auto fade = std::make_shared<FlxTimer>();
    fade->start(
        0.2,
        [this, alive](FlxTimer&) {
            if (alive.expired()) return;
            box->alpha -= 1.0 / 5;
            bgFade->alpha -= 1.0 / 5 * 0.7;
            portraitLeft->visible = false;
            portraitRight->visible = false;
            swagDialogue->alpha -= 1.0 / 5;
            handSelect->alpha -= 1.0 / 5;
            dropText->alpha = swagDialogue->alpha;
        },
        5);
    auto close = std::make_shared<FlxTimer>();
    close->start(1.5, [this, alive](FlxTimer&) {
        if (alive.expired()) return;
        if (finishThing) finishThing();
        kill();
    });
    // Keeping both here lets destroy and the destructor cancel an ending that is still running.
    timers_.push_back(fade);
    timers_.push_back(close);
}

// By-name code can set the three callbacks and also write the state flags, which update reads each
// frame, so such writes steer the dialogue directly.
void DialogueBox::registerType(talvi::TypeBuilder<DialogueBox>& type) {
    type.name("DialogueBox")
        .field("curCharacter", &DialogueBox::curCharacter)
        .field("dialogueList", &DialogueBox::dialogueList)
        .field("finishThing", &DialogueBox::finishThing)
        .field("nextDialogueThing", &DialogueBox::nextDialogueThing)
        .field("skipDialogueThing", &DialogueBox::skipDialogueThing)
        .field("dialogueOpened", &DialogueBox::dialogueOpened)
        .field("dialogueStarted", &DialogueBox::dialogueStarted)
        .field("dialogueEnded", &DialogueBox::dialogueEnded)
        .field("isEnding", &DialogueBox::isEnding)
        .method("cleanDialog", &DialogueBox::cleanDialog)
        .method("startDialogue", &DialogueBox::startDialogue);
}
