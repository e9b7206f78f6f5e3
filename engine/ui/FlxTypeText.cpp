/*
 * Reveals a line bit by bit: the displayed text is the first length_ bytes of finalText_. start()
 * arms the typing, and update() turns elapsed time into a longer prefix until the whole line
 * shows. Both update() and skip() finish through complete().
 */
#include "engine/ui/FlxTypeText.h"

#include "engine/core/FlxG.h"
#include "engine/sound/FlxSound.h"

FlxTypeText::FlxTypeText(double x_, double y_, double fieldWidth, const std::string& text, int size,
                         bool embeddedFont)
    : FlxText(x_, y_, fieldWidth, "", size, embeddedFont), finalText_(text) {}

void FlxTypeText::resetText(const std::string& text) {
    finalText_ = text;
    typing_ = false;
    timer_ = 0;
    showUpTo(0);
}

void FlxTypeText::start(double newDelay, bool forceRestart, std::function<void()> callback) {
    if (newDelay >= 0) delay = newDelay;
    if (callback) completeCallback = std::move(callback);
    if (forceRestart) showUpTo(0);
    typing_ = true;
    paused = false;
    timer_ = 0;
    // A line that is already whole (or empty) completes at the next update.
}

void FlxTypeText::skip() {
    // An idle or finished line is left alone, so a second skip() does not run the callback again.
    if (!typing_) return;
    showUpTo(finalText_.size());
    complete();
}

size_t FlxTypeText::nextBoundary(size_t from) const {
    size_t i = from + 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are passed over, so a prefix does
    // not end inside one: a two-byte character at 0 gives 2, not 1.
    while (i < finalText_.size() && (static_cast<unsigned char>(finalText_[i]) & 0xC0) == 0x80)
        ++i;
    return std::min(i, finalText_.size());
}

void FlxTypeText::showUpTo(size_t length) {
    length_ = std::min(length, finalText_.size());
    setText(finalText_.substr(0, length_));
}

void FlxTypeText::complete() {
    // Cleared before the callback, since a start() made inside it sets the flag again and that
    // must last.
    typing_ = false;
    if (auto cb = completeCallback) cb(); // the callback may replace itself or start another line
}

void FlxTypeText::update(double elapsed) {
    if (typing_ && !paused) {
        timer_ += elapsed;
        size_t length = length_;
        if (delay <= 0) {
            length = finalText_.size();
        } else {
            // Several characters in one long frame, but one sound for them.
            while (timer_ >= delay && length < finalText_.size()) {
                // The remainder carries over: with a delay of 0.05, a frame of 0.12 shows two
                // characters and leaves 0.02 for the next.
                timer_ -= delay;
                length = nextBoundary(length);
            }
        }
        if (length != length_) {
            showUpTo(length);
            if (!sounds.empty()) {
                auto& s = sounds[size_t(FlxG::random.int_(0, int(sounds.size()) - 1))];
                if (s) s->play(true);
            }
        }
        if (length_ >= finalText_.size()) complete();
    }
    FlxText::update(elapsed);
}
