// A fresh working folder for a content fuzz target (the game looks up assets/ and mods/ relative to
// it), made once per process; traces are silenced so the fuzzer's output stays readable.
#pragma once
#include "engine/gfx/Image.h"
#include "engine/sys/Trace.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline void write(const std::string& path, std::string_view bytes) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

inline void png(const std::string& path, int w, int h) {
    talvi::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 200);
    write(path, "");
    if (!talvi::writePng(path, img)) std::abort();
}

// Enters the folder the first time it is called.
inline void enterWorkDir() {
    static bool entered = false;
    if (entered) return;
    entered = true;
    std::string tmpl = (std::filesystem::temp_directory_path() / "talvi-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    std::filesystem::current_path(tmpl);
    talvi::setTraceSink([](const std::string&) {});
    // Removed at exit; the fuzzer ends the process with exit().
    static std::string root = tmpl;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
}

} // namespace fuzz
