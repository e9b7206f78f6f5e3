#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class FlxTimer;
class FlxSound;

// One letter of a sprite-letter text, cut from the "alphabet" atlas.
class AlphaCharacter : public FlxSprite {
    TALVI_REFLECT(AlphaCharacter, FlxSprite)
  public:
    static std::string alphabet;
    static std::string numbers;
    static std::string symbols;

    int row = 0;
    double textSize = 1;

    AlphaCharacter(double x, double y, double textSize);

    void createBoldLetter(const std::string& letter);
    void createBoldNumber(const std::string& letter);
    void createBoldSymbol(const std::string& letter);
    void createLetter(const std::string& letter);
    void createNumber(const std::string& letter);
    void createSymbol(const std::string& letter);

    enum class Kind { None, Number, Symbol, Letter };
    // Numbers first, then symbols, then letters (by their lower-case form).
    static Kind kindOf(const std::string& ch);
    // The frame-name prefix of a character in a style and kind.
    static std::string prefixFor(const std::string& ch, Kind kind, bool bold);

  private:
    void playPrefix(const std::string& name, const std::string& prefix);
};

// Text drawn from letter sprites, built at once or typed on a timer; with isMenuItem it eases into its
// row of a list menu every frame.
class Alphabet : public FlxTypedSpriteGroup<FlxSprite> {
    TALVI_REFLECT(Alphabet, FlxTypedSpriteGroup<FlxSprite>)
  public:
    Alphabet(double x, double y, const std::string& text = "", bool bold = false, bool typed = false,
             double typingSpeed = 0.05, double textSize = 1);
    ~Alphabet() override;

    double delay = 0.05;
    bool paused = false;
    double forceX = -std::numeric_limits<double>::infinity();
    double targetY = 0;
    double yMult = 120;
    double xAdd = 0;
    double yAdd = 0;
    bool isMenuItem = false;
    double textSize = 1;
    std::string text;
    std::string _finalText;
    double yMulti = 1;
    std::shared_ptr<AlphaCharacter> lastSprite;
    bool xPosResetted = false;
    std::vector<std::string> splitWords;
    bool isBold = false;
    std::vector<std::shared_ptr<AlphaCharacter>> lettersArray;
    bool finishedText = false;
    bool typed = false;
    double typingSpeed = 0.05;
    int loopNum = 0;
    double xPos = 0;
    int curRow = 0;
    std::shared_ptr<FlxSound> dialogueSound;
    int consecutiveSpaces = 0;
    std::shared_ptr<FlxTimer> typeTimer;
    double LONG_TEXT_ADD = -24;

    void addText();
    void startTypedText(double speed);
    void timerCheck(FlxTimer* tmr = nullptr);
    void killTheTimer();
    void changeText(const std::string& newText, double newTypingSpeed = -1);
    void doSplitWords();
    void update(double elapsed) override;
    void destroy() override;

    // The text split into characters (UTF-8 sequences kept whole).
    static std::vector<std::string> splitCharacters(const std::string& text);
    // The rows of a list menu: each row's targetY is its place from the selected one (null members
    // take no place), the selected row shows fully and the others at 0.6; rows `fixed` names keep
    // their alpha. Returns the selected row.
    static std::shared_ptr<Alphabet> highlightRows(FlxTypedGroup<Alphabet>& rows, int selected,
                                                   const std::function<bool(int)>& fixed = {});

  private:
    std::shared_ptr<AlphaCharacter> makeLetter(const std::string& ch, AlphaCharacter::Kind kind, double lx,
                                               double ly, int letterRow);
    void playClick();
    // The x of a member within the text.
    double localX(const FlxSprite& s) const { return s.x - x; }
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<FlxTimer> startTimer_;
};
