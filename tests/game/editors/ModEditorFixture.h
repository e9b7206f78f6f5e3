#pragma once
// Editors saving into a mod folder "cliffs" that the mods list turns on, through their own save code
// and the scripted save dialog, so the game can read back from disk what they wrote.
#include "EditorFixture.h"

#include "engine/dyn/Dynamic.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "shell/MusicBeatState.h"
#include "shell/Paths.h"

#include <filesystem>
#include <functional>
#include <string>

class ModEditorTest : public EditorTest {
  public:
    void SetUp() override {
        EditorTest::SetUp();
        write("modsList.txt", "cliffs|1\n");
        std::filesystem::create_directories("mods/cliffs");
    }
    template <class T, class... Args> std::shared_ptr<T> openEditor(Args... args) {
        MusicBeatState::skipNextTransOut = true;
        Paths::setCurrentLevel("shared");
        auto e = start<T>(args...);
        bindControls();
        return e;
    }
    // Text typed into a field, then the change the field reports.
    template <class E>
    static void type(E& e, const std::shared_ptr<FlxUIInputText>& in, const std::string& text) {
        in->setText(text);
        e.getEvent(FlxUIInputText::CHANGE_EVENT, in, talvi::Dynamic());
    }
    template <class E> static void step(E& e, const std::shared_ptr<FlxUINumericStepper>& s, double v) {
        s->setValue(v);
        e.getEvent(FlxUINumericStepper::CHANGE_EVENT, s, talvi::Dynamic());
    }
    static void tick(const std::shared_ptr<FlxUICheckBox>& box) {
        box->setChecked(!box->getChecked());
        box->callback();
    }
    // The user accepts the save dialog with `rel` (below the game folder); the write lands on the
    // next pump. Returns what the editor handed to the dialog.
    std::string saveAs(const std::string& rel, const std::function<void()>& save) {
        size_t before = dialogs->saves.size();
        dialogs->answerComplete(std::filesystem::absolute(rel));
        save();
        talvi::MainThreadQueue::pump();
        frames(1);
        EXPECT_EQ(dialogs->saves.size(), before + 1);
        EXPECT_TRUE(alerts->alerts.empty());
        return dialogs->saves.empty() ? std::string() : dialogs->saves.back().data;
    }
    static std::string onDisk(const std::string& rel) { return talvi::files::readFile(rel).value_or(""); }
};
