/*
 * Plays a dialogue record line by line over the game. The constructor adds the veil, then the
 * portraits, then the bubble, which is also the order they are drawn in, and sets up the first
 * line at once. From then on update() drives the box: ACCEPT completes a line, moves on through
 * startNextDialog() or ends the dialogue through beginClosing(), after which updateClosing() takes
 * over until the box kills itself. currentText holds the index of the next entry to look at, not
 * the one on screen, and lastCharacter is the speaker's index in arrayCharacters.
 */
#include "cutscenes/DialogueBoxTalvi.h"

#include "controls/Controls.h"
#include "controls/PlayerSettings.h"
#include "cutscenes/DialogueCharacter.h"
#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Json.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Files.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>

namespace {

// Bubble animation names are prefix + type + an optional "Open", so "center-" + "angry" + "Open"
// gives "center-angryOpen". The names registered in the constructor must keep this pattern.
const std::string kPrefixes[] = {"", "center-"};

// A string shorter than the prefix compares unequal, so an empty animation name is fine here.
bool startsWith(const std::string& s, std::string_view p) {
    return s.compare(0, p.size(), p) == 0;
}

// Null entries, and anything that is not a record, are never shown.
bool shownEntry(const talvi::Dynamic& e) {
    return e.isObject();
}

// Takes a sprite out of the group and destroys it. The caller's own pointer is left set, so the
// caller has to null or erase it afterwards.
void discard(FlxTypedSpriteGroup<FlxSprite>& group, const std::shared_ptr<FlxSprite>& s) {
    if (!s) return;
    s->kill();
    group.remove(s, true);
    s->destroy();
}

} // namespace

// The base class is built first, so the message copies both strings before they are moved into the
// members.
DialogueParseError::DialogueParseError(std::string file_, std::string reason_)
    : std::runtime_error("Cannot read dialogue " + file_ + ": " + reason_), file(std::move(file_)),
      reason(std::move(reason_)) {}

// The asset lookup is used just when no such file exists; a file that exists but cannot be read
// throws. Parser errors are rethrown as DialogueParseError, so callers have one type to catch.
talvi::Dynamic DialogueBoxTalvi::parseDialogue(const std::string& path) {
    std::optional<std::string> text;
    if (talvi::files::exists(path))
        text = talvi::files::readFile(path);
    else
        text = talvi::Assets::getText(path);
    if (!text) throw DialogueParseError(path, "the file cannot be read");
    try {
        return talvi::parseJson(*text);
    } catch (const std::exception& e) {
        throw DialogueParseError(path, e.what());
    }
}

DialogueBoxTalvi::DialogueBoxTalvi(talvi::Dynamic dialogueFile, const std::string& song) {
    if (!song.empty()) {
        // The music starts at volume 0 and rises to 1 over two seconds.
        FlxG::sound.playMusic(Paths::music(song), 0);
        if (FlxG::sound.music) FlxG::sound.music->fadeIn(2, 0, 1);
    }

    bgFade = std::make_shared<FlxSprite>(-500, -500);
    bgFade->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::WHITE);
    bgFade->scrollFactor.set(0, 0);
    bgFade->visible = true;
    bgFade->alpha = 0;
    add(bgFade);

    // spawnCharacters() reads dialogueList, so the record has to be stored first.
    dialogueList = std::move(dialogueFile);
    spawnCharacters();

    box = std::make_shared<FlxSprite>(70, 370);
    if (auto frames = Paths::getSparrowAtlas("speech_bubble")) box->setFrames(frames);
    box->scrollFactor.set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    box->animation.addByPrefix("normal", "speech bubble normal", 24);
    // The "Open" forms do not loop, so they reach a finished state; update() waits for that to
    // switch to the looping form.
    box->animation.addByPrefix("normalOpen", "Speech Bubble Normal Open", 24, false);
    box->animation.addByPrefix("angry", "AHH speech bubble", 24);
    box->animation.addByPrefix("angryOpen", "speech bubble loud open", 24, false);
    box->animation.addByPrefix("center-normal", "speech bubble middle", 24);
    box->animation.addByPrefix("center-normalOpen", "Speech Bubble Middle Open", 24, false);
    box->animation.addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
    box->animation.addByPrefix("center-angryOpen", "speech bubble Middle loud open", 24, false);
    box->animation.play("normal", true);
    box->visible = false;
    box->setGraphicSize(std::trunc(box->width * 0.9));
    box->updateHitbox();
    add(box);

    // Runs before the caller can set any callback, which is why nextDialogueThing is not called
    // for the first line. A record with nothing to show starts closing right here.
    startNextDialog();
}

DialogueBoxTalvi::~DialogueBoxTalvi() = default;

// Counts null entries too, since currentText indexes the raw list. A missing or non-array
// "dialogue" counts as 0.
int DialogueBoxTalvi::entryCount() const {
    const auto& list = dialogueList.get("dialogue");
    return list.isArray() ? int(list.size()) : 0;
}

// Tells whether a line is left to show at or after index, so that trailing null entries do not
// count as another line.
bool DialogueBoxTalvi::hasEntryFrom(int index) const {
    const auto& list = dialogueList.get("dialogue");
    for (int i = std::max(index, 0); i < entryCount(); ++i)
        if (shownEntry(list.at(size_t(i)))) return true;
    return false;
}

// Creates one portrait per distinct "portrait" name, in order of first appearance, and parks it
// off its resting place. movePortraits() slides it in when it speaks.
void DialogueBoxTalvi::spawnCharacters() {
    std::vector<std::string> names;
    const auto& list = dialogueList.get("dialogue");
    for (int i = 0; i < entryCount(); ++i) {
        const auto& e = list.at(size_t(i));
        if (!shownEntry(e)) continue;
        std::string name = e.get("portrait").asString();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    for (const auto& name : names) {
        auto ch = std::make_shared<DialogueCharacter>(LEFT_CHAR_X + offsetPos, DEFAULT_CHAR_Y, name);
        if (!name.empty()) ch->curCharacter = name;
        // A file without a scale gives a target of 0 and the portrait keeps its natural size. With
        // a width of 401 and a scale of 1, the target is trunc(280.7) = 280. The hitbox is updated
        // before the placement below, which uses the new width.
        double target = std::trunc(ch->width * DialogueCharacter::DEFAULT_SCALE * ch->fileScale());
        if (target >= 1) ch->setGraphicSize(target);
        ch->updateHitbox();
        ch->antialiasing = ClientPrefs::globalAntialiasing;
        ch->scrollFactor.set(0, 0);
        ch->alpha = 0.00001;
        add(ch);

        double restX = LEFT_CHAR_X, restY = DEFAULT_CHAR_Y;
        std::string pos = ch->dialoguePos();
        // A centred portrait waits 50 pixels below the screen. A right one rests at screen width -
        // own width - 100 and waits 600 further right: at 1280 and 400 wide, it rests at 780 and
        // starts at 1380. Others keep the x of -660 from the constructor call.
        if (pos == "center") {
            ch->x = FlxG::width / 2.0 - ch->width / 2.0;
            restY = ch->y;
            ch->y = FlxG::height + 50;
        } else if (pos == "right") {
            restX = FlxG::width - ch->width + RIGHT_CHAR_X;
            ch->x = restX - offsetPos;
        }
        // The file's offset shifts both the waiting place and the resting place, so the length of
        // the slide stays the same.
        double dx = ch->filePosition(0), dy = ch->filePosition(1);
        restX += dx;
        restY += dy;
        ch->x += dx;
        ch->y += dy;
        // Holds a y for centred portraits and an x for the others; movePortraits() must read it
        // the same way.
        ch->startingPos = pos == "center" ? restY : restX;
        arrayCharacters.push_back(ch);
    }
}

void DialogueBoxTalvi::removeText() {
    if (!daText) return;
    daText->killTheTimer();
    discard(*this, daText);
    daText = nullptr;
}

// Shows the next usable entry: fills in missing fields, sets bubble and portrait, replaces the
// text and advances currentText. With no usable entry left it closes the box instead.
void DialogueBoxTalvi::startNextDialog() {
    if (!hasEntryFrom(currentText)) {
        // Only null entries are left: close as after the last line.
        currentText = entryCount();
        if (!dialogueEnded) beginClosing();
        return;
    }
    talvi::Dynamic entry = dialogueList.get("dialogue").at(size_t(currentText));
    // The check above found a shown entry at or after currentText, so this loop stops before the
    // end of the list.
    while (!shownEntry(entry)) {
        ++currentText;
        entry = dialogueList.get("dialogue").at(size_t(currentText));
    }

    const auto& text = entry.get("text");
    // Missing or mistyped fields get defaults, so the code below can read them without checks. An
    // empty text becomes a single space.
    if (!text.isString() || text.asString().empty()) entry.set("text", " ");
    if (!entry.get("boxState").isString()) entry.set("boxState", "normal");
    if (!entry.get("speed").isNumber()) entry.set("speed", 0.05);

    std::string state = entry.get("boxState").asString();
    // An unknown boxState falls back to the first type, "normal".
    std::string animName = std::find(textBoxTypes.begin(), textBoxTypes.end(), state) != textBoxTypes.end()
                               ? state
                               : textBoxTypes[0];
    box->visible = true;

    // A portrait name that matches nobody uses the first character.
    int character = 0;
    for (size_t i = 0; i < arrayCharacters.size(); ++i)
        if (arrayCharacters[i]->curCharacter == entry.get("portrait").asString()) {
            character = int(i);
            break;
        }
    auto& speaker = arrayCharacters[size_t(character)];
    std::string pos = speaker->dialoguePos();
    std::string centerPrefix = pos == "center" ? "center-" : "";

    // A new speaker makes the bubble open again. lastCharacter starts at -1, so the first line
    // takes this branch too.
    if (character != lastCharacter) {
        box->animation.play(centerPrefix + animName + "Open", true);
        updateBoxOffsets(*box);
        box->flipX = pos == "left";
    } else if (animName != lastBoxType) {
        // The same speaker with another state switches straight to the looping form, without the
        // opening. If neither changed, the bubble's animation is left running.
        box->animation.play(centerPrefix + animName, true);
        updateBoxOffsets(*box);
    }
    lastCharacter = character;
    lastBoxType = animName;

    removeText();
    // Kept in a member because update() rebuilds the text from it when ACCEPT cuts the typing
    // short.
    textToType = entry.get("text").asString();
    double speed = entry.get("speed").asFloat();
    daText = std::make_shared<Alphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, textToType, false, true, speed, 0.7);
    add(daText);

    speaker->playAnim(entry.get("expression").asString(), daText->finishedText);
    if (speaker->animation.curAnim) {
        // Slower typing slows the mouth: a speed of 0.05 gives 24 frames per second, 0.1 gives
        // 19.2, and from 0.175 upwards the lower limit of 12 holds.
        double rate = 24 - ((speed - 0.05) / 5) * 480;
        speaker->animation.curAnim->frameRate = std::clamp(rate, 12.0, 48.0);
    }

    // Advanced before the callback, which therefore sees the index after the line just set up.
    ++currentText;
    if (nextDialogueThing) nextDialogueThing();
}

// Ends the dialogue: the bubble's opening animation is played backwards, the text goes and the
// music fades out over a second. Setting dialogueEnded hands later updates to updateClosing().
void DialogueBoxTalvi::beginClosing() {
    dialogueEnded = true;
    if (box) {
        for (const auto& t : textBoxTypes)
            for (const auto& p : kPrefixes) {
                std::string cur = box->animation.name();
                if (cur == p + t || cur == p + t + "Open") box->animation.play(p + t + "Open", true);
            }
        if (box->animation.curAnim) {
            int last = std::max(0, box->animation.curAnim->numFrames() - 1);
            box->animation.curAnim->curFrame = last;
            box->animation.play(box->animation.name(), true, true, 0);
        }
        updateBoxOffsets(*box);
    }
    removeText();
    if (FlxG::sound.music) FlxG::sound.music->fadeOut(1, 0);
}

void DialogueBoxTalvi::updateClosing(double elapsed) {
    // The reversed opening ends at frame 0, which is the sign that the bubble has shut. A bubble
    // without an animation goes at once.
    if (box && (!box->animation.curAnim || box->animation.curAnim->curFrame <= 0)) {
        discard(*this, box);
        box = nullptr;
    }
    if (bgFade) {
        // From its full 0.5 the veil needs one second to vanish.
        bgFade->alpha -= 0.5 * elapsed;
        if (bgFade->alpha <= 0) {
            discard(*this, bgFade);
            bgFade = nullptr;
        }
    }
    double d = scrollSpeed * elapsed;
    for (auto& ch : arrayCharacters) {
        std::string pos = ch->dialoguePos();
        if (pos == "left")
            ch->x -= d;
        else if (pos == "right")
            ch->x += d;
        else if (pos == "center")
            ch->y += d;
        ch->alpha -= 10 * elapsed;
    }
    // The box counts as closed once both bubble and veil are gone; the portraits are not waited
    // for. Each is copied out of the list first so that it outlives its erasure. finishThing runs
    // before kill(), and closedCalled_ keeps it to one call.
    if (!box && !bgFade) {
        while (!arrayCharacters.empty()) {
            auto ch = arrayCharacters.front();
            arrayCharacters.erase(arrayCharacters.begin());
            discard(*this, ch);
        }
        if (!closedCalled_) {
            closedCalled_ = true;
            if (finishThing) finishThing();
        }
        kill();
    }
}

// Slides the speaker to startingPos and the others back out, fading them in or out over about a
// third of a second. The min and max calls stop a long frame from overshooting: at 4500 pixels per
// second, the 600 pixel slide takes about 0.13 seconds.
void DialogueBoxTalvi::movePortraits(double elapsed) {
    double d = scrollSpeed * elapsed;
    for (size_t i = 0; i < arrayCharacters.size(); ++i) {
        auto& ch = *arrayCharacters[i];
        std::string pos = ch.dialoguePos();
        bool speaking = int(i) == lastCharacter;
        if (speaking) {
            if (pos == "left")
                ch.x = std::min(ch.x + d, ch.startingPos);
            else if (pos == "right")
                ch.x = std::max(ch.x - d, ch.startingPos);
            else if (pos == "center")
                ch.y = std::max(ch.y - d, ch.startingPos);
            ch.alpha = std::min(ch.alpha + 3 * elapsed, 1.0);
        } else {
            if (pos == "left")
                ch.x = std::max(ch.x - d, ch.startingPos + offsetPos);
            else if (pos == "right")
                ch.x = std::min(ch.x + d, ch.startingPos - offsetPos);
            else if (pos == "center")
                ch.y = std::min(ch.y + d, ch.startingPos + FlxG::height);
            ch.alpha = std::max(ch.alpha - 3 * elapsed, 0.00001);
        }
    }
}

void DialogueBoxTalvi::update(double elapsed) {
    // The first update handles no input, so an ACCEPT still registering from before the box opened
    // does not cut the first line short.
    if (ignoreThisFrame) {
        ignoreThisFrame = false;
    } else if (!dialogueEnded) {
        if (bgFade) bgFade->alpha = std::min(bgFade->alpha + 0.5 * elapsed, 0.5);
        auto& p1 = PlayerSettings::player1;
        bool accept = p1 && p1->controls && p1->controls->ACCEPT();
        if (accept) {
            // Typing is tested first, so the last line also takes one ACCEPT to complete and
            // another to close. The replacement text has a typing speed of 0.
            if (daText && !daText->finishedText) {
                removeText();
                daText = std::make_shared<Alphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, textToType, false, true,
                                                    0.0, 0.7);
                add(daText);
                if (skipDialogueThing) skipDialogueThing();
            } else if (!hasEntryFrom(currentText)) {
                beginClosing();
            } else {
                startNextDialog();
            }
            FlxG::sound.play(Paths::sound("dialogueClose"));
        } else if (lastCharacter >= 0 && size_t(lastCharacter) < arrayCharacters.size()) {
            auto& speaker = *arrayCharacters[size_t(lastCharacter)];
            if (speaker.animation.curAnim && daText) {
                // Once the text is complete, the talking animation runs to its end and then gives
                // way to the idle form. While typing goes on, it is restarted whenever it
                // finishes.
                if (daText->finishedText) {
                    if (speaker.animationIsLoop() && speaker.animation.finished())
                        speaker.playAnim(speaker.animation.name(), true);
                } else if (speaker.animation.finished()) {
                    speaker.animation.curAnim->restart();
                }
            }
        }
        // dialogueEnded is tested again because beginClosing() may have run earlier in this same
        // call; without the test, the looping form could replace the closing animation.
        if (box && box->animation.curAnim && box->animation.finished() && !dialogueEnded) {
            std::string cur = box->animation.name();
            for (const auto& t : textBoxTypes)
                for (const auto& p : kPrefixes)
                    if (cur == p + t || cur == p + t + "Open") box->animation.play(p + t, true);
            updateBoxOffsets(*box);
        }
        if (lastCharacter != -1) movePortraits(elapsed);
    } else {
        updateClosing(elapsed);
    }
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}

void DialogueBoxTalvi::updateBoxOffsets(FlxSprite& box) {
    box.centerOffsets();
    box.updateHitbox();
    std::string name = box.animation.name();
    // These calls replace the offset left by the two calls above, so it depends just on the
    // animation name and flipX. An unflipped "angry" bubble ends at (50, 75).
    if (startsWith(name, "angry"))
        box.offset.set(50, 65);
    else if (startsWith(name, "center-angry"))
        box.offset.set(50, 30);
    else
        box.offset.set(10, 0);
    if (!box.flipX) box.offset.y += 10;
}

// Makes these members reachable by name through reflection; a changed string breaks lookups that
// use the old one.
void DialogueBoxTalvi::registerType(talvi::TypeBuilder<DialogueBoxTalvi>& type) {
    type.name("DialogueBoxTalvi")
        .field("dialogueList", &DialogueBoxTalvi::dialogueList)
        .field("textToType", &DialogueBoxTalvi::textToType)
        .field("currentText", &DialogueBoxTalvi::currentText)
        .field("offsetPos", &DialogueBoxTalvi::offsetPos)
        .field("dialogueEnded", &DialogueBoxTalvi::dialogueEnded)
        .field("scrollSpeed", &DialogueBoxTalvi::scrollSpeed)
        .field("ignoreThisFrame", &DialogueBoxTalvi::ignoreThisFrame)
        .field("lastCharacter", &DialogueBoxTalvi::lastCharacter)
        .field("lastBoxType", &DialogueBoxTalvi::lastBoxType)
        .field("finishThing", &DialogueBoxTalvi::finishThing)
        .field("nextDialogueThing", &DialogueBoxTalvi::nextDialogueThing)
        .field("skipDialogueThing", &DialogueBoxTalvi::skipDialogueThing)
        .method("spawnCharacters", &DialogueBoxTalvi::spawnCharacters)
        .method("startNextDialog", &DialogueBoxTalvi::startNextDialog);
}
