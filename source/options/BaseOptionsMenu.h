#pragma once
#include "options/Option.h"
#include "options/OptionRow.h"
#include "shell/MusicBeatSubstate.h"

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
class BaseOptionsMenu : public MusicBeatSubstate {
    TALVI_REFLECT(BaseOptionsMenu, MusicBeatSubstate)
  public:
    BaseOptionsMenu();

    std::shared_ptr<Option> curOption;
    int curSelected = 0;
    std::vector<std::shared_ptr<Option>> optionsArray;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::shared_ptr<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    std::shared_ptr<FlxTypedGroup<AttachedText>> grpTexts;
    std::shared_ptr<Character> boyfriend;
    std::shared_ptr<FlxSprite> descBox;
    std::shared_ptr<FlxText> descText;
    std::optional<std::string> title;
    std::optional<std::string> rpcTitle;
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    void addOption(std::shared_ptr<Option> option);
    // An entry per row, in order, each added with addOption.
    void addOptions(std::span<const OptionRow> rows);
    void changeSelection(int change = 0);
    void updateTextFrom(Option& option);
    void reloadCheckboxes();
    void clearHold();
    void reloadBoyfriend();
    void update(double elapsed) override;

    // Half up to whole units, or to `decimals` places.
    static double roundHalfUp(double value, int decimals);

  protected:
    // The page itself, from title, rpcTitle and optionsArray.
    void build();

  private:
    void stepValue(Option& option, bool pressed, bool left, double elapsed);
    void resetAll();
};

} // namespace options
