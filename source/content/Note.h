#pragma once
#include "content/ColorSwap.h"

#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <optional>
#include <string>

// One falling note, or one piece of a held note (a chain of sustain pieces, each pointing at the piece
// before it). It knows its time, lane, side, hit state, skin, type and colours; the gameplay screen
// places it every frame from its receptor.
class Note : public FlxSprite {
    TALVI_REFLECT(Note, FlxSprite)

    static double swagWidth; // lane width in pixels
    static int PURP_NOTE, BLUE_NOTE, GREEN_NOTE, RED_NOTE;

    // The lane's colour word ("purple", "blue", "green", "red"); "" outside 0 to 3.
    static const char* colourOf(int lane);
    // The scroll speed of the gameplay screen that is running now; none while no such screen runs
    // (the chart editor), so a screen that has closed is never read.
    static std::optional<double> runningSongSpeed();

    // The flags first, packed together: a chart holds tens of thousands of notes.
    bool mustPress = false;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool ignoreNote = false;
    bool hitByOpponent = false;
    bool noteWasHit = false;
    bool isSustainNote = false;
    bool inEditor = false;
    bool noteSplashDisabled = false;
    bool copyX = true;
    bool copyY = true;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool noAnimation = false;
    bool hitCausesMiss = false;

  private:
    // Beside the flags, where they cost no padding.
    bool ownColorSwap_ = false;
    bool emptyType_ = false; // the type is "" (as most charts give it), held without noteType_

  public:
    int noteData = 0;
    double strumTime = 0;
    double sustainLength = 0;
    // Shared by the notes of the same colours until a script reaches it (ownColorSwap).
    std::shared_ptr<ColorSwap> colorSwap;
    double earlyHitMult = 0.5;
    std::optional<std::string> noteSplashTexture;
    double noteSplashHue = 0;
    double noteSplashSat = 0;
    double noteSplashBrt = 0;
    double offsetX = 0;
    double offsetY = 0;
    double offsetAngle = 0;
    double multAlpha = 1;
    double hitHealth = 0.023;
    double missHealth = 0.0475;
    double distance = 2000;

    // strumTime in ms; a null prevNote makes the note its own previous note.
    Note(double strumTime, int noteData, std::shared_ptr<Note> prevNote = nullptr, bool sustainNote = false,
         bool inEditor = false);
    ~Note() override;

    // The note before this one in its chain (this note itself when it has none).
    std::shared_ptr<Note> prevNote();
    void setPrevNote(std::shared_ptr<Note> note);

    const std::optional<std::string>& noteType() const;
    const std::optional<std::string>& texture() const { return texture_; }
    // Applies a note type's look and flags.
    std::optional<std::string> set_noteType(std::optional<std::string> value);
    // Reloads the skin when the value changes ("" means the chart's or the default skin).
    std::optional<std::string> set_texture(std::optional<std::string> value);

    void reloadNote(const std::string& prefix = "", const std::string& texture = "",
                    const std::string& suffix = "");
    void loadNoteAnims();
    void loadPixelNoteAnims();

    void update(double elapsed) override;

    // An event's name and values, shown by the chart editor's event markers; "" on a plain note.
    const std::string& eventName() const;
    const std::string& eventVal1() const;
    const std::string& eventVal2() const;
    void setEvent(std::string name, std::string value1, std::string value2);

    // The colour swap as scripts reach it: the note's own from then on, since a script may write
    // through it (the shared one it replaces keeps colouring the other notes).
    std::shared_ptr<ColorSwap> ownColorSwap();
    void setColorSwap(std::shared_ptr<ColorSwap> swap);
    // The shader as scripts reach it; while it is the colour swap's, that swap becomes the note's own.
    std::shared_ptr<FlxGraphicsShader> scriptShader();
    void setScriptShader(std::shared_ptr<FlxGraphicsShader> value) { shader = std::move(value); }

  private:
    enum class LaneAnim { Scroll, HoldEnd, Hold };
    // Plays a lane's animation: by its place in the skin's shared set when the note uses it.
    void playLane(LaneAnim kind, int lane);
    void setColours(double hue, double saturation, double brightness);
    // 0.7 of the atlas frame, both axes alike.
    void sizeToAtlas();

    // Only event notes carry text: kept apart, so a chart's notes do not each hold three strings.
    struct EventText;
    std::unique_ptr<EventText> event_;
    std::shared_ptr<Note> prevNote_;                       // null: this note itself (no ownership cycle)
    std::unique_ptr<std::optional<std::string>> noteType_; // null: none, or "" (emptyType_)
    std::optional<std::string> texture_;
    const struct NoteSharedSkin* skin_ = nullptr; // the skin the note was last loaded with
};
