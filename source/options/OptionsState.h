#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <string>
#include <vector>

class Alphabet;

namespace options {

// The options' entry screen: six items, five opening overlays and one the calibration screen. It
// saves every setting when it is created and whenever one of its overlays closes.
class OptionsState : public MusicBeatState {
    TALVI_REFLECT(OptionsState, MusicBeatState)
  public:
    explicit OptionsState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {});

    static int curSelected;
    static void resetToDefaults();

    std::vector<std::string> options;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::shared_ptr<Alphabet> selectorLeft;
    std::shared_ptr<Alphabet> selectorRight;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;

    void changeSelection(int change = 0);
    void openSelectedSubstate(const std::string& label);

  private:
    bool leaving_ = false; // a screen switch was asked for: nothing more may act on this screen
};

} // namespace options
