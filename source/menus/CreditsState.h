#pragma once
#include "shell/MusicBeatState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Alphabet;
class AttachedSprite;
class ColorTween;
class FlxBackdrop;
class FlxSprite;
class FlxText;

// A row of the credits: name, icon, description, link, colour, and the mod folder of a mod's row.
using CreditsEntry = std::vector<std::string>;

// The credits list: mods' rows first, then the built-in ones. Entries tint the background, show
// a description and open their link on ACCEPT; titles and blank rows are skipped.
class CreditsState : public MusicBeatState {
    TALVI_REFLECT(CreditsState, MusicBeatState)
  public:
    int curSelected = -1;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<AttachedSprite>> iconArray;
    std::vector<CreditsEntry> creditsStuff;
    int clickploma = 0;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxSprite> bg2;
    std::shared_ptr<FlxBackdrop> chess;
    std::shared_ptr<FlxSprite> overlay;
    std::shared_ptr<FlxText> descText;
    int32_t intendedColor = 0;
    std::shared_ptr<ColorTween> colorTween;

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int change = 0);
    int32_t getCurrentBGColor() const;
    bool unselectableCheck(int num) const;

    // The rows of one credits text: a row per line, "\n" written as backslash-n, fields at "::";
    // rows of five fields or more get the folder as a further field when one is given.
    static std::vector<CreditsEntry> readRows(const std::string& text, const std::string& folder = "");
    // The rows of every mod folder's credits file, a blank row after each file.
    static std::vector<CreditsEntry> modRows();
    // A colour field as an ARGB number: six digits become opaque; 0 when nothing parses.
    static int32_t parseColor(const std::string& field);

  private:
    std::string field(size_t index) const;
};
