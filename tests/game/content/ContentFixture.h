#pragma once
#include "Paths.h"

#include "engine/core/Assets.h"
#include "engine/sys/Trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Runs a test in a fresh working directory (its own assets/ and mods/ trees) and captures traces.
class ContentTree : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "talvi-content-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        std::filesystem::current_path(root_);
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        talvi::Assets::reset();
        traces.clear();
        talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        talvi::setTraceSink(nullptr);
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes a file below the working directory, making its folders.
    static void write(const std::string& path, const std::string& text) {
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent);
        std::ofstream(path, std::ios::binary) << text;
    }
    static void mkdir(const std::string& path) { std::filesystem::create_directories(path); }

    bool traced(const std::string& part) const {
        for (const auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> traces;

  private:
    std::filesystem::path old_, root_;
};
