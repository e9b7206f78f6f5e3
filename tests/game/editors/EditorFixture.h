#pragma once
// Editors read characters and stage pictures through the game folder's containment rule, which refuses
// links out of the folder: the pack's assets are linked in file by file (hard links, else copies).
#include "../menus/MenuFixture.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/Files.h"

class EditorTest : public MenuTest {
  public:
    void SetUp() override {
        MenuTest::SetUp();
        namespace fs = std::filesystem;
        fs::path pack = fs::path(TALVI_GAME_DIR) / "assets";
        fs::remove_all("assets");
        for (auto it = fs::recursive_directory_iterator(pack); it != fs::recursive_directory_iterator();
             ++it) {
            fs::path rel = fs::relative(it->path(), pack);
            if (*rel.begin() == "weeks") continue;
            fs::path to = fs::path("assets") / rel;
            if (it->is_directory()) {
                fs::create_directories(to);
                continue;
            }
            std::error_code ec;
            fs::create_hard_link(it->path(), to, ec);
            if (ec) fs::copy_file(it->path(), to);
        }
        talvi::files::invalidate();
        talvi::files::forgetRealPaths();
        alerts = std::make_shared<talvi::RecordingAlertService>();
        talvi::AlertService::install(alerts);
        dialogs = std::make_shared<talvi::ScriptedFileDialogService>();
        talvi::FileDialogService::install(dialogs);
    }
    void TearDown() override {
        talvi::AlertService::install(nullptr);
        talvi::FileDialogService::install(nullptr);
        MenuTest::TearDown();
    }
    // The user's answers to the editors' dialogs, and the alerts they raise.
    std::shared_ptr<talvi::RecordingAlertService> alerts;
    std::shared_ptr<talvi::ScriptedFileDialogService> dialogs;
};
