#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace shelltest {

// A fresh folder that becomes the working directory for the test's life (mods/ and assets/ are
// looked up relative to it), removed afterwards.
class TempWorkDir {
  public:
    TempWorkDir() {
        auto base = std::filesystem::temp_directory_path() / ("talvi-shell-" + std::to_string(::getpid()));
        root_ = base / std::to_string(counter()++);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }
    ~TempWorkDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void write(const std::string& rel, const std::string& text) const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void mkdir(const std::string& rel) const { std::filesystem::create_directories(root_ / rel); }
    const std::filesystem::path& root() const { return root_; }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path root_, old_;
};

} // namespace shelltest
