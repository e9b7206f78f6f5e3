#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <string>

// The portrait of one speaker in the JSON dialogue box: expressions with a talking form (while the
// line is typed) and an idle form (once it is complete), read from images/dialogue/<name>.json.
class DialogueCharacter : public FlxSprite {
    TALVI_REFLECT(DialogueCharacter, FlxSprite)
  public:
    static inline const std::string DEFAULT_CHARACTER = "bf";
    static constexpr double DEFAULT_SCALE = 0.7;
    static inline const std::string IDLE_SUFFIX = "-IDLE";

    // An empty name takes DEFAULT_CHARACTER.
    explicit DialogueCharacter(double x = 0, double y = 0, const std::string& character = "");

    talvi::Dynamic jsonFile;
    std::map<std::string, talvi::Dynamic> dialogueAnimations;
    double startingPos = 0;
    bool isGhost = false;
    std::string curCharacter = "bf";

    // Loads the portrait file of `character` into jsonFile (curCharacter stays). A file missing
    // everywhere, not JSON, or lacking "image" or "position" gives an empty record with a trace.
    void reloadCharacterJson(const std::string& character);
    void reloadAnimations();
    // An empty or unknown expression picks one at random; `idle` shows its idle form.
    void playAnim(const std::string& animName = "", bool idle = false);
    bool animationIsLoop() const;

    // The portrait's "dialogue_pos" (empty when absent: placed left, never slid).
    std::string dialoguePos() const;
    // The portrait file's "scale" (0 when absent).
    double fileScale() const;
    // The portrait file's "position" element (0 when absent or null).
    double filePosition(int index) const;

    // The record used when a portrait file cannot be read: no expressions, placed at [0, 0].
    static talvi::Dynamic emptyRecord();
};
