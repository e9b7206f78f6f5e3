#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace talvi::test {

// A fresh folder under the system temp folder, removed with its contents at the end of the test.
class TempDir {
  public:
    std::filesystem::path path;

    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("talvi-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& root() const { return path; }
    std::filesystem::path operator/(const std::string& rel) const { return path / rel; }
    // Writes a file below the folder, making its folders.
    void write(const std::string& rel, const std::string& text) const {
        auto p = path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void mkdir(const std::string& rel) const { std::filesystem::create_directories(path / rel); }
};

// A TempDir that is the working directory for its life (assets/ and mods/ are looked up relative to
// it).
class TempWorkDir : public TempDir {
  public:
    TempWorkDir() : old_(std::filesystem::current_path()) { std::filesystem::current_path(path); }
    ~TempWorkDir() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

} // namespace talvi::test
