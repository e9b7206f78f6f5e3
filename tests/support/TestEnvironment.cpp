// CTest runs test cases as parallel processes: give each its own save storage folder, so that no two
// processes write the same save files. Alerts and file dialogs answer at once, whatever the machine
// has installed: an SDL message box or a desktop dialog would wait for a user forever.
#include "engine/sys/AlertService.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
struct PerProcessSaveFolder {
    PerProcessSaveFolder() {
        // Silent audio unless a test asks for more; never the player's own save folder.
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Test processes run side by side: the software GL driver's rasterizer threads, one per core
        // in each process by default, would only take the processor from each other.
        setenv("LP_NUM_THREADS", "1", 0);
#ifdef TALVI_TEST_DIALOGS
        // The tests' own zenity and kdialog come first; a test may still put its own before them.
        const char* path = std::getenv("PATH");
        std::string dialogs =
            std::string(TALVI_TEST_DIALOGS) + (path && *path ? std::string(":") + path : "");
        setenv("PATH", dialogs.c_str(), 1);
#endif
        talvi::AlertService::installDefault(std::make_shared<talvi::StderrAlertService>());
#ifdef TALVI_TEST_HOME
        setenv("XDG_DATA_HOME", TALVI_TEST_HOME, 1);
#endif
        const char* base = std::getenv("XDG_DATA_HOME");
        if (!base || !*base) return;
        std::string dir = std::string(base) + "/p" + std::to_string(getpid());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        made = dir;
    }
    // Only the folder made here: a test may have pointed the variable elsewhere.
    ~PerProcessSaveFolder() {
        if (made.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    }
    std::string made;
};
// Before any other static of the program reads the environment.
__attribute__((init_priority(101))) const PerProcessSaveFolder folder;
} // namespace
