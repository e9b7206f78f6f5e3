/*
 * Draws text as a group of single-character atlas sprites. An Alphabet splits its text, sorts each
 * character with kindOf and has makeLetter build the sprite, whose animation comes from prefixFor.
 * addText lays out the whole text in one pass, while startTypedText steps timerCheck through it,
 * on a timer or in a plain loop. Both paths share lastSprite and consecutiveSpaces as their
 * cursor, and changeText clears these before it lays out new text. For menu rows, highlightRows
 * sets targetY and update eases each row towards it.
 */
#include "shell/Alphabet.h"

#include "engine/core/FlxG.h"
#include "engine/tween/FlxTimer.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using talvi::Dynamic;

// These tables are registered as static fields, so they can change at run time. Lower-case letters
// are enough here because kindOf lowers the character before searching.
std::string AlphaCharacter::alphabet = "abcdefghijklmnopqrstuvwxyz";
std::string AlphaCharacter::numbers = "1234567890";
std::string AlphaCharacter::symbols = "|~#$%()*+-:;<=>@[]^_.,'!?";

namespace {
std::string lower(std::string s) {
    // The unsigned char parameter matters: passing a negative char to tolower is undefined
    // behaviour.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
bool inTable(const std::string& table, const std::string& ch) {
    // Searching for an empty string succeeds at position 0, so without the first test an empty
    // character would belong to every table.
    return !ch.empty() && table.find(ch) != std::string::npos;
}
} // namespace

AlphaCharacter::AlphaCharacter(double x_, double y_, double size) : FlxSprite(x_, y_) {
    setFrames(Paths::getSparrowAtlas("alphabet"));
    // The target width is cut to whole pixels: a width of 50 at size 0.75 asks for 37. This
    // happens before a character is chosen, so the width is that of the atlas's starting frame,
    // not of the final letter.
    setGraphicSize(double(int(width * size)));
    updateHitbox();
    textSize = size;
    antialiasing = ClientPrefs::globalAntialiasing;
}

AlphaCharacter::Kind AlphaCharacter::kindOf(const std::string& ch) {
    // A multi-byte UTF-8 character has a size above 1 and gets no sprite. A space passes this test
    // but is in none of the default tables, so it ends as None too.
    if (ch.size() != 1) return Kind::None;
    if (inTable(numbers, ch)) return Kind::Number;
    if (inTable(symbols, ch)) return Kind::Symbol;
    if (inTable(alphabet, lower(ch))) return Kind::Letter;
    return Kind::None;
}

// The results must match the frame names in the atlas, odd spellings included. For example "a"
// gives "a lowercase", "A" gives "A capital", and both give "A bold" in bold; a bold "7" gives
// "bold7" with no space.
std::string AlphaCharacter::prefixFor(const std::string& ch, Kind kind, bool bold) {
    switch (kind) {
    case Kind::Letter:
        if (bold) return upper(ch) + " bold";
        return ch + " " + (ch == lower(ch) ? "lowercase" : "capital");
    case Kind::Number:
        return bold ? "bold" + ch : ch;
    case Kind::Symbol:
        if (bold) {
            if (ch == "!") return "EXCLAMATION POINT bold";
            if (ch == "'") return "APOSTRAPHIE bold";
            if (ch == ".") return "PERIOD bold";
            if (ch == "?") return "QUESTION MARK bold";
            return "bold " + ch;
        }
        if (ch == "!") return "exclamation point";
        if (ch == "#") return "hashtag";
        if (ch == "'") return "apostraphie";
        if (ch == ",") return "comma";
        if (ch == ".") return "period";
        if (ch == "?") return "question mark";
        return ch;
    case Kind::None:
        break;
    }
    return {};
}

// The character doubles as the animation name. The hitbox is refreshed last because frames differ
// in size, and the callers that align letters read height straight afterwards.
void AlphaCharacter::playPrefix(const std::string& name, const std::string& prefix) {
    animation.addByPrefix(name, prefix, 24);
    animation.play(name);
    updateHitbox();
}

void AlphaCharacter::createBoldLetter(const std::string& letter) {
    playPrefix(letter, prefixFor(letter, Kind::Letter, true));
}

void AlphaCharacter::createBoldNumber(const std::string& letter) {
    playPrefix(letter, prefixFor(letter, Kind::Number, true));
}

void AlphaCharacter::createBoldSymbol(const std::string& letter) {
    playPrefix(letter, prefixFor(letter, Kind::Symbol, true));
    // The nudges must follow playPrefix, whose updateHitbox would otherwise overwrite the offsets.
    // They scale with the text: at size 0.5 a "-" drops by 10. In addText a nudge in x also moves
    // the characters after it, since the next position is read from this sprite.
    double ts = textSize;
    if (letter == "'") {
        y -= 20 * ts;
    } else if (letter == "(") {
        x -= 65 * ts;
        y -= 5 * ts;
        offset.x = -58 * ts;
    } else if (letter == ")") {
        x -= 20 * ts;
        y -= 5 * ts;
        offset.x = 12 * ts;
    } else if (letter == "-") {
        y += 20 * ts;
    } else if (letter == ".") {
        x += 5 * ts;
        y += 45 * ts;
        offset.x += 3 * ts;
    }
}

void AlphaCharacter::createLetter(const std::string& letter) {
    playPrefix(letter, prefixFor(letter, Kind::Letter, false));
    // Puts the bottom edge of each letter on a shared line, replacing the y given to the
    // constructor. In row 0 a height of 70 gives y 40 and a bottom at 110; row 1 lies 60 lower.
    // row must therefore be set before this runs.
    y = (110 - height) + row * 60;
}

void AlphaCharacter::createNumber(const std::string& letter) {
    playPrefix(letter, prefixFor(letter, Kind::Number, false));
    y = (110 - height) + row * 60;
}

void AlphaCharacter::createSymbol(const std::string& letter) {
    playPrefix(letter, prefixFor(letter, Kind::Symbol, false));
    // Same line as letters and numbers, after which the apostrophe and dash are raised by fixed
    // amounts that, unlike the bold nudges, ignore textSize.
    y = (110 - height) + row * 60;
    if (letter == "'")
        y -= 20;
    else if (letter == "-")
        y -= 16;
}

// ---- Alphabet ----------------------------------------------------------------------------------------

Alphabet::Alphabet(double x_, double y_, const std::string& text_, bool bold, bool typed_, double speed,
                   double size)
    : FlxTypedSpriteGroup<FlxSprite>(x_, y_) {
    textSize = size;
    text = text_;
    _finalText = text_;
    typed = typed_;
    isBold = bold;
    if (text.empty()) {
        finishedText = true;
        return;
    }
    if (typed)
        startTypedText(speed);
    else
        addText();
}

Alphabet::~Alphabet() {
    // Both timer callbacks capture this, so neither may outlive the text. The two pointers can
    // name the same timer during the start delay.
    if (typeTimer) typeTimer->cancel();
    if (startTimer_) startTimer_->cancel();
}

std::vector<std::string> Alphabet::splitCharacters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0xC3 shifted right by 5 is 6, so two bytes. A
        // stray continuation byte counts as one character, which keeps the loop advancing.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the string is shortened to the bytes that remain.
        len = std::min(len, s.size() - i);
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

void Alphabet::doSplitWords() {
    // Reads _finalText, not text. startTypedText copies text into it first; addText does not, so a
    // change to text alone has no effect there.
    splitWords = splitCharacters(_finalText);
}

std::shared_ptr<AlphaCharacter> Alphabet::makeLetter(const std::string& ch, AlphaCharacter::Kind kind,
                                                     double lx, double ly, int letterRow) {
    auto letter = std::make_shared<AlphaCharacter>(lx, ly, textSize);
    // Set before the create calls, because the non-bold ones compute y from row. Callers filter
    // out Kind::None beforehand, as it would fall through to the letter branch.
    letter->row = letterRow;
    using K = AlphaCharacter::Kind;
    if (isBold) {
        if (kind == K::Number)
            letter->createBoldNumber(ch);
        else if (kind == K::Symbol)
            letter->createBoldSymbol(ch);
        else
            letter->createBoldLetter(ch);
    } else {
        if (kind == K::Number)
            letter->createNumber(ch);
        else if (kind == K::Symbol)
            letter->createSymbol(ch);
        else
            letter->createLetter(ch);
    }
    return letter;
}

// Appends without removing existing letters, continuing after lastSprite; changeText does the
// clearing when text is replaced.
void Alphabet::addText() {
    sync();
    doSplitWords();
    double xPosition = 0;
    for (const auto& ch : splitWords) {
        // In bold text an underscore stands for a space. It is also in the symbol table, so it has
        // to be skipped explicitly below, while non-bold text draws it.
        bool spacing = ch == " " || (isBold && ch == "_");
        if (spacing) ++consecutiveSpaces;
        auto kind = AlphaCharacter::kindOf(ch);
        if (kind == AlphaCharacter::Kind::None || (isBold && spacing)) continue;
        if (lastSprite) xPosition = localX(*lastSprite) + lastSprite->width;
        // Spaces are only counted as they pass and paid for at the next drawn character. At size
        // 1, a last letter at 100 with width 45 followed by two spaces puts the next one at 145 +
        // 80 = 225.
        if (consecutiveSpaces > 0) xPosition += 40 * consecutiveSpaces * textSize;
        consecutiveSpaces = 0;
        auto letter = makeLetter(ch, kind, xPosition, 0, 0);
        add(letter);
        lettersArray.push_back(letter);
        lastSprite = letter;
    }
    finishedText = true;
}

void Alphabet::startTypedText(double speed) {
    _finalText = text;
    doSplitWords();
    if (speed > 0) {
        // Timers reach the text through a token that dies with it (the text may be built before any
        // shared pointer to it exists).
        std::weak_ptr<bool> alive = alive_;
        startTimer_ = std::make_shared<FlxTimer>();
        // During the 0.1 second delay typeTimer names the start timer, so killTheTimer can also
        // stop typing that has not begun. startTimer_ keeps that timer alive when its own callback
        // replaces typeTimer.
        typeTimer = startTimer_;
        startTimer_->start(
            0.1,
            [this, alive, speed](FlxTimer&) {
                if (alive.expired() || isDestroyed()) return;
                typeTimer = std::make_shared<FlxTimer>();
                typeTimer->start(
                    speed,
                    [this, alive](FlxTimer& t) {
                        if (alive.expired() || isDestroyed())
                            t.cancel();
                        else
                            timerCheck(&t);
                    },
                    0);
            },
            1);
    } else {
        // With a speed of zero or less the text appears at once. Every timerCheck call advances
        // loopNum, so the loop ends, and one click is played instead of one per letter.
        while (!finishedText)
            timerCheck(nullptr);
        playClick();
    }
}

void Alphabet::playClick() {
    // Stops the previous click so that fast typing does not stack sounds.
    if (dialogueSound) dialogueSound->stop();
    dialogueSound = FlxG::sound.play(Paths::sound("dialogue"));
}

// Handles one step of typing: an optional line break, then the next character. A null tmr means
// the step is driven by a loop or by name, so there is no click and no timer to cancel.
void Alphabet::timerCheck(FlxTimer* tmr) {
    sync();
    int count = int(splitWords.size());
    if (loopNum < 0) loopNum = 0; // the field is writable by name
    bool lineBreak = false;
    // A break is written as two characters, a backslash and an n. count is signed so that count -
    // 2 goes negative for short text and keeps the second index in range.
    if (loopNum <= count - 2 && splitWords[loopNum] == "\\" && splitWords[loopNum + 1] == "n") {
        loopNum += 2;
        // Past 65% of the game width, the next space becomes a line break and is swallowed; words
        // are not split. At a width of 1280 the threshold is 832.
        lineBreak = true;
    } else if (loopNum < count && xPos >= FlxG::width * 0.65 && splitWords[loopNum] == " ") {
        loopNum += 1;
        lineBreak = true;
    }
    if (lineBreak) {
        yMulti += 1;
        xPosResetted = true;
        xPos = 0;
        curRow += 1;
        // The whole group shifts by LONG_TEXT_ADD once, on reaching row 2, and not again for later
        // rows.
        if (curRow == 2) {
            sync();
            y += LONG_TEXT_ADD;
            sync();
        }
    }
    if (loopNum < count) {
        const auto& ch = splitWords[loopNum];
        bool spacing = ch == " " || (isBold && ch == "_");
        if (spacing) ++consecutiveSpaces;
        auto kind = AlphaCharacter::kindOf(ch);
        if (kind != AlphaCharacter::Kind::None && !(isBold && spacing)) {
            // The first letter of the text or of a row sits at xPos itself; later ones go after
            // the previous letter plus a gap of 3. From xPos 100 and width 45 that is 148, or 168
            // with one space at size 1.
            if (lastSprite && !xPosResetted) {
                lastSprite->updateHitbox();
                xPos += lastSprite->width + 3;
            } else {
                xPosResetted = false;
            }
            if (consecutiveSpaces > 0) xPos += 20 * consecutiveSpaces * textSize;
            consecutiveSpaces = 0;
            auto letter = makeLetter(ch, kind, xPos, 55 * yMulti, curRow);
            // Added to the sprite and not to xPos, so the indent does not build up from letter to
            // letter.
            letter->x += 90;
            if (tmr) playClick();
            add(letter);
            lettersArray.push_back(letter);
            lastSprite = letter;
        }
    }
    // Runs for undrawn characters too, so a space takes a tick of the timer like a letter does.
    loopNum += 1;
    if (loopNum >= count) {
        if (tmr) {
            // Cancelled, not destroyed: its callback is the one running now.
            typeTimer = nullptr;
            tmr->cancel();
        }
        finishedText = true;
    }
}

void Alphabet::killTheTimer() {
    if (typeTimer) {
        typeTimer->cancel();
        typeTimer->destroy();
    }
    typeTimer = nullptr;
}

void Alphabet::changeText(const std::string& newText, double newTypingSpeed) {
    // A typing timer left running would type the old text into the new one.
    killTheTimer();
    for (auto& letter : lettersArray)
        remove(letter, true);
    lettersArray.clear();
    splitWords.clear();
    finishedText = false;
    lastSprite = nullptr;
    loopNum = 0;
    xPos = 0;
    curRow = 0;
    consecutiveSpaces = 0;
    xPosResetted = false;
    sync();
    double lastX = x;
    x = 0;
    sync();
    _finalText = newText;
    text = newText;
    // Only -1 keeps the current speed; 0 is a real value and makes typed text appear at once.
    if (newTypingSpeed != -1) typingSpeed = newTypingSpeed;
    if (newText.empty())
        finishedText = true;
    else if (typed)
        startTypedText(typingSpeed);
    else
        addText();
    x = lastX;
    sync();
}

void Alphabet::update(double elapsed) {
    if (isMenuItem) {
        screenCenter(FlxAxes::X);
        double scaledY = targetY * 1.3;
        // The share of the distance covered this frame, about 0.16 at 60 frames per second. The
        // cap at 1 makes a long frame land on the target instead of overshooting.
        double lerp = CoolUtil::boundTo(elapsed * 9.6, 0, 1);
        // With the default yMult of 120, a targetY of 2 and a height of 720, the row heads for 312
        // + 345.6 = 657.6.
        y += (scaledY * yMult + FlxG::height * 0.48 + yAdd - y) * lerp;
        // Negative infinity means no forced position; any other value replaces the centring done
        // above.
        if (forceX != -std::numeric_limits<double>::infinity()) x = forceX;
    }
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}

void Alphabet::destroy() {
    // A typing timer left running would reach a dead text.
    killTheTimer();
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

void AlphaCharacter::registerType(talvi::TypeBuilder<AlphaCharacter>& type) {
    type.name("AlphaCharacter")
        .field("row", &AlphaCharacter::row)
        .field("textSize", &AlphaCharacter::textSize)
        .staticField("alphabet", &alphabet)
        .staticField("numbers", &numbers)
        .staticField("symbols", &symbols)
        .method("createBoldLetter", &AlphaCharacter::createBoldLetter, talvi::args("letter"))
        .method("createBoldNumber", &AlphaCharacter::createBoldNumber, talvi::args("letter"))
        .method("createBoldSymbol", &AlphaCharacter::createBoldSymbol, talvi::args("letter"))
        .method("createLetter", &AlphaCharacter::createLetter, talvi::args("letter"))
        .method("createNumber", &AlphaCharacter::createNumber, talvi::args("letter"))
        .method("createSymbol", &AlphaCharacter::createSymbol, talvi::args("letter"));
}

// The five defaults cover the trailing parameters, so x and y must be given. typeTimer reads as
// true or null and has no setter, and timerCheck called by name runs without a timer.
void Alphabet::registerType(talvi::TypeBuilder<Alphabet>& type) {
    using Args = std::span<const Dynamic>;
    type.name("Alphabet")
        .constructor<double, double, std::string, bool, bool, double, double>(
            talvi::args("x", "y", "text", "bold", "typed", "typingSpeed", "textSize"),
            talvi::defaults("", false, false, 0.05, 1.0))
        .field("delay", &Alphabet::delay)
        .field("paused", &Alphabet::paused)
        .field("forceX", &Alphabet::forceX)
        .field("targetY", &Alphabet::targetY)
        .field("yMult", &Alphabet::yMult)
        .field("xAdd", &Alphabet::xAdd)
        .field("yAdd", &Alphabet::yAdd)
        .field("isMenuItem", &Alphabet::isMenuItem)
        .field("textSize", &Alphabet::textSize)
        .field("text", &Alphabet::text)
        .field("_finalText", &Alphabet::_finalText)
        .field("yMulti", &Alphabet::yMulti)
        .field("lastSprite", &Alphabet::lastSprite)
        .field("xPosResetted", &Alphabet::xPosResetted)
        .field("splitWords", &Alphabet::splitWords)
        .field("isBold", &Alphabet::isBold)
        .field("lettersArray", &Alphabet::lettersArray)
        .field("finishedText", &Alphabet::finishedText)
        .field("typed", &Alphabet::typed)
        .field("typingSpeed", &Alphabet::typingSpeed)
        .field("loopNum", &Alphabet::loopNum)
        .field("xPos", &Alphabet::xPos)
        .field("curRow", &Alphabet::curRow)
        .field("dialogueSound", &Alphabet::dialogueSound)
        .field("consecutiveSpaces", &Alphabet::consecutiveSpaces)
        .property("typeTimer", [](Alphabet& a) { return a.typeTimer ? Dynamic(true) : Dynamic(); })
        .field("LONG_TEXT_ADD", &Alphabet::LONG_TEXT_ADD)
        .field("x", &Alphabet::x)
        .field("y", &Alphabet::y)
        .property(
            "alpha", [](Alphabet& a) { return a.alpha.get(); },
            [](Alphabet& a, const Dynamic& v) { a.alpha = v.asFloat(); })
        .field("visible", &Alphabet::visible)
        .method("addText", &Alphabet::addText)
        .method("changeText", &Alphabet::changeText, talvi::args("newText", "newTypingSpeed"),
                talvi::defaults(-1.0))
        .method("doSplitWords", &Alphabet::doSplitWords)
        .method("killTheTimer", &Alphabet::killTheTimer)
        .method("startTypedText", &Alphabet::startTypedText, talvi::args("speed"))
        .method("timerCheck", [](Alphabet& a, Args) { return a.timerCheck(nullptr), Dynamic(); });
}

std::shared_ptr<Alphabet> Alphabet::highlightRows(FlxTypedGroup<Alphabet>& rows, int selected,
                                                  const std::function<bool(int)>& fixed) {
    std::shared_ptr<Alphabet> chosen;
    // k counts only the rows that exist, and it is this count, not the index in members, that
    // selected and fixed refer to. With three rows and selected 1, targetY becomes -1, 0 and 1. A
    // selected value out of range returns null.
    int k = 0;
    for (auto& row : rows.members) {
        if (!row) continue;
        row->targetY = k - selected;
        if (!fixed || !fixed(k)) row->alpha = row->targetY == 0 ? 1.0 : 0.6;
        if (row->targetY == 0) chosen = row;
        ++k;
    }
    return chosen;
}
