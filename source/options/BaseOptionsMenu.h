#pragma once
#include "options/OptionRow.h"
#include "shell/MusicBeatSubstate.h"
#include "shell/OptionList.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Alphabet;
class AttachedText;
class Character;
class CheckboxThingie;
class FlxSprite;
class FlxText;

namespace options {

// The generic settings page: one row per entry with a check box or a value text, the help text of
// the selected entry, the page title and, for some entries, a preview character. A page fills its
// title and entries and then calls build().
class BaseOptionsMenu : public MusicBeatSubstate, public optionlist::List {
    TALVI_REFLECT(BaseOptionsMenu, MusicBeatSubstate)
  public:
    BaseOptionsMenu();

    std::shared_ptr<Character> boyfriend;
    std::shared_ptr<FlxSprite> descBox;
    std::shared_ptr<FlxText> descText;
    std::optional<std::string> title;
    std::optional<std::string> rpcTitle;

    void addOption(std::shared_ptr<Option> option);
    // An entry per row, in order, each added with addOption.
    void addOptions(std::span<const OptionRow> rows);
    void changeSelection(int change = 0);
    void reloadBoyfriend();
    void update(double elapsed) override;

  protected:
    // The page itself, from title, rpcTitle and optionsArray.
    void build();
};

} // namespace options
