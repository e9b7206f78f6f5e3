/*
 * Swaps XDG_DATA_HOME for an empty temporary folder while the object lives, then restores the old
 * value and deletes the folder.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace shelltest {

// Points the save storage at a fresh folder for one test.
class SaveHome {
  public:
    SaveHome() {
        root_ = std::filesystem::temp_directory_path() / ("talvi-shell-save-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    }
    ~SaveHome() {
        if (old_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    std::filesystem::path root_;
    std::string old_;
};

} // namespace shelltest
