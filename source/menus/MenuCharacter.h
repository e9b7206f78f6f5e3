#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <optional>
#include <string>

// A character standing above the story menu's week list, drawn from its menu character file
// "images/menucharacters/<name>.json" (atlas, idle and confirm prefixes, scale, offset).
class MenuCharacter : public FlxSprite {
    TALVI_REFLECT(MenuCharacter, FlxSprite)
  public:
    static const std::string DEFAULT_CHARACTER;

    explicit MenuCharacter(double x, const std::string& character = "bf");

    std::optional<std::string> character; // none until the first load

    // Same name: nothing. "": hidden, the old frames stay. Else the named file's look.
    void changeCharacter(const std::string& name = "bf");

    // The file that stands for a name: the mod folders, then the assets, then the default's.
    static std::string characterFile(const std::string& name);

  private:
    bool applyFile(const std::string& path);
};
