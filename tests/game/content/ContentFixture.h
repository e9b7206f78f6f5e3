/*
 * Gives each test its own temporary working directory, so relative assets/ and mods/ paths resolve
 * to files the test has written itself. SetUp() enters the directory and resets the asset, game
 * and bitmap state shared by the process; TearDown() undoes this and deletes the tree. The static
 * helpers write text, pictures, atlases and a manifest, and need the directory to be in place
 * already. Trace lines are collected in traces, which traced() searches.
 */
#pragma once
#include "GameState.h"

#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/gfx/Image.h"
#include "engine/sys/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Runs a test in a fresh working directory (its own assets/ and mods/ trees) and captures traces.
class ContentTree : public ::testing::Test {
  public:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "talvi-content-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer and leaves the
        // real path in tmpl.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        std::filesystem::current_path(root_);
        talvi::Assets::reset();
        resetGameStatics();
        traces.clear();
        talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be removed before the object is
        // destroyed.
        talvi::setTraceSink(nullptr);
        resetGameStatics();
        // Leave the directory before deleting it. The error code overload keeps a failed removal
        // from throwing.
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Settings, chart and song clock as at a fresh start; no cached pictures of an earlier tree.
    static void resetGameStatics() {
        talvi::test::resetGameState();
        PlayState::SONG = talvi::Dynamic::object();
        FlxG::bitmap.clearCache();
    }

    // Writes a file below the working directory, making its folders.
    static void write(const std::string& path, const std::string& text) {
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent);
        std::ofstream(path, std::ios::binary) << text;
    }
    static void mkdir(const std::string& path) { std::filesystem::create_directories(path); }

    // A one-colour PNG (RGBA given as 0xRRGGBBAA).
    static void png(const std::string& path, int w, int h, uint32_t rgba = 0xFFFFFFFF) {
        talvi::Image img;
        img.width = w;
        img.height = h;
        img.rgba.reserve(size_t(w) * size_t(h) * 4);
        // The shifts store the bytes as red, green, blue, alpha: 0xFF0000FF becomes 255, 0, 0,
        // 255.
        for (int i = 0; i < w * h; ++i)
            for (int sh : {24, 16, 8, 0})
                img.rgba.push_back(uint8_t(rgba >> sh));
        // Writing an empty file first creates the parent folders; the picture then replaces it.
        write(path, "");
        ASSERT_TRUE(talvi::writePng(path, img));
    }

    struct AtlasAnim {
        std::string prefix;
        int count, w, h;
    };
    // An atlas laid out in one row: <key>.png and <key>.xml (Sparrow) or <key>.txt (packer), frames
    // named prefix0000, prefix0001, ...
    static void atlas(const std::string& key, const std::vector<AtlasAnim>& anims, bool packer = false) {
        // Starting the height at 1 and raising the width to at least 1 below keeps the picture
        // valid for an empty list.
        int width = 0, height = 1;
        for (const auto& a : anims) {
            width += a.count * a.w;
            height = std::max(height, a.h);
        }
        png(key + ".png", std::max(width, 1), height);
        std::string desc =
            packer ? "" : "<?xml version=\"1.0\" encoding=\"utf-8\"?><TextureAtlas imagePath=\"x.png\">";
        int x = 0;
        for (const auto& a : anims) {
            // x runs on across all animations: two "Idle" frames of 40 x 40 give Idle0000 at 0 and
            // Idle0001 at 40, in an 80 x 40 picture.
            for (int i = 0; i < a.count; ++i, x += a.w) {
                char num[16];
                std::snprintf(num, sizeof num, "%04d", i);
                std::string n = a.prefix + num;
                std::string xs = std::to_string(x), ws = std::to_string(a.w), hs = std::to_string(a.h);
                if (packer)
                    desc += n + " = " + xs + " 0 " + ws + " " + hs + "\n";
                else
                    desc += "<SubTexture name=\"" + n + "\" x=\"" + xs + "\" y=\"0\" width=\"" + ws +
                            "\" height=\"" + hs + "\"/>";
            }
        }
        if (!packer) desc += "</TextureAtlas>";
        write(key + (packer ? ".txt" : ".xml"), desc);
    }

    // Lists every file below assets/ in the root library's manifest, as the build does.
    static void indexAssets() {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator("assets"))
            if (e.is_regular_file())
                files.push_back(std::filesystem::relative(e.path(), "assets").generic_string());
        // The manifest lies outside assets/, so a second call does not list it.
        write("manifest/default.json", talvi::Assets::makeManifest("default", files));
        talvi::Assets::registerLibrary("default", "manifest/default.json");
        talvi::Assets::loadLibrary("default");
    }

    bool traced(const std::string& part) const {
        for (const auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> traces;

  private:
    std::filesystem::path old_, root_;
};
