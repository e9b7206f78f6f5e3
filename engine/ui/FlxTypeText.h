#pragma once
#include "engine/display/FlxText.h"

#include <functional>
#include <memory>
#include <vector>

class FlxSound;

// A text that types itself out: resetText() gives the line, start() types it one character every
// `delay` seconds, with one of `sounds` (picked at random) played for each step that adds characters.
// skip() shows the rest at once. When the whole line shows, `completeCallback` runs once. text() is
// what shows so far; characters are whole UTF-8 code points.
class FlxTypeText : public FlxText {
  public:
    FlxTypeText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8,
                bool embeddedFont = true);

    double delay = 0.05; // seconds per character
    std::vector<std::shared_ptr<FlxSound>> sounds;
    std::function<void()> completeCallback;
    bool paused = false;

    // The line to type; nothing of it shows yet and typing stops until start().
    void resetText(const std::string& text);
    // Types from where it stands (from the first character when forceRestart); a delay below 0 keeps
    // the present one, a callback given replaces completeCallback.
    void start(double delay = -1, bool forceRestart = false, std::function<void()> callback = {});
    // The rest of the line at once; completes it.
    void skip();

    const std::string& finalText() const { return finalText_; }
    bool typing() const { return typing_; }

    void update(double elapsed) override;

  private:
    void showUpTo(size_t length);
    void complete();
    size_t nextBoundary(size_t from) const;

    std::string finalText_;
    size_t length_ = 0; // bytes of finalText_ shown
    double timer_ = 0;
    bool typing_ = false;
};
