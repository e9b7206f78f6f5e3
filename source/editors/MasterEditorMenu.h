#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <string>
#include <vector>

class Alphabet;
class FlxText;
template <class T> class FlxTypedGroup;

// The menu that opens the content editors and the chart editor, with a bar choosing the active mod
// folder the editors read from.
class MasterEditorMenu : public MusicBeatState {
    TALVI_REFLECT(MasterEditorMenu, MusicBeatState)
  public:
    static const std::vector<std::string>& entryTexts();

    explicit MasterEditorMenu(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {});

    std::vector<std::string> options;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpTexts;
    // Entry 0 ("") stands for no mod folder.
    std::vector<std::string> directories{""};
    int curSelected = 0;
    int curDirectory = 0;
    std::shared_ptr<FlxText> directoryTxt;

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int change = 0);
    void changeDirectory(int change = 0);

  private:
    void open(const std::string& entry);
};
