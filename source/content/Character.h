#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/display/FlxSprite.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FlxTween;

// An animated character built from its character file (characters/<name>.json): the sheet, the
// animations with their offsets, the idle or left/right dance, sing poses with a hold timer that brings
// the opponent back to its idle, and "-loop" follow-ups.
class Character : public FlxSprite {
    TALVI_REFLECT(Character, FlxSprite)

    static std::string DEFAULT_CHARACTER;

    std::map<std::string, FlxPoint> animOffsets;
    bool debugMode = false;
    bool isPlayer = false;
    std::string curCharacter = DEFAULT_CHARACTER;
    std::shared_ptr<FlxTween> colorTween;
    double holdTimer = 0;
    double heyTimer = 0;
    bool specialAnim = false;
    talvi::Dynamic animationNotes = talvi::Dynamic::array();
    bool stunned = false;
    double singDuration = 4;
    std::string idleSuffix;
    bool danceIdle = false;
    std::string healthIcon = "face";
    talvi::Dynamic animationsArray = talvi::Dynamic::array(); // the file's "animations" records
    std::vector<double> positionArray{0, 0};
    std::vector<double> cameraPosition{0, 0};
    bool hasMissAnimations = false;
    std::string imageFile;
    double jsonScale = 1;
    bool noAntialiasing = false;
    bool originalFlipX = false;
    std::vector<int> healthColorArray{255, 0, 0};
    bool alreadyLoaded = true;
    bool danced = false;

    Character(double x, double y, const std::string& character = "bf", bool isPlayer = false);

    void addOffset(const std::string& name, double x = 0, double y = 0);
    void playAnim(const std::string& animName, bool force = false, bool reversed = false, int frame = 0);
    void dance();
    void recalculateDanceIdle();
    void quickAnimAdd(const std::string& name, const std::string& anim);
    void update(double elapsed) override;

    // Where the character file of a name is read from: the mod folders, else the assets, else the
    // default character's asset file.
    static std::string characterFilePath(const std::string& character);
    // True when the sheet is a packer atlas (.txt), decided in the place its picture is loaded from:
    // a mod folder holding the picture decides by its own description, else the assets do.
    static bool usesPackerAtlas(const std::string& image);
    // The image key the character file of a name gives, read without a trace line (a hint for
    // decoding ahead; empty when the file gives none or cannot be read: building the character then
    // reports it).
    static std::string sheetOf(const std::string& character);

  protected:
    // Parses a character file; null with a trace when it cannot be read or is not a record.
    static talvi::Dynamic readCharacterFile(const std::string& path);
};
