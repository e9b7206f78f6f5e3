#include "engine/save/FlxSave.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Json.h"
#include "engine/sys/DateTime.h"
#include "engine/sys/Files.h"
#include "engine/sys/StoragePaths.h"
#include "engine/sys/Trace.h"

#include <cmath>
#include <stdexcept>

FlxSave FlxG::save;

using talvi::Dynamic;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFormat = "talvi-save";
constexpr int kVersion = 1;

bool plainComponent(const std::string& s) {
    return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos &&
           s.find('\\') == std::string::npos && s.find('\0') == std::string::npos;
}

// A free name beside the file for a corrupt save.
fs::path asideName(const fs::path& file) {
    auto now = talvi::localDateTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    fs::path base = file;
    base += std::string(".corrupt-") + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int i = 1; fs::exists(candidate, ec); ++i) {
        candidate = base;
        candidate += "-" + std::to_string(i);
    }
    return candidate;
}

} // namespace

std::string FlxSave::encode(const Dynamic& data) {
    std::string out = "{\"format\":\"";
    out += kFormat;
    out += "\",\"version\":" + std::to_string(kVersion) + ",\"data\":";
    // Floats keep their form (1.0 reads back as a float); references and functions are saved as null.
    out += talvi::toJson(data, talvi::JsonLayout::Compact, talvi::JsonFloats::KeepForm);
    out += "}\n";
    return out;
}

Dynamic FlxSave::decode(const std::string& text) {
    Dynamic root;
    try {
        root = talvi::parseJson(text);
    } catch (const talvi::JsonError& e) {
        throw std::runtime_error(std::string("not valid: ") + e.what() + " at line " +
                                 std::to_string(e.line));
    }
    if (!root.isObject() || root.get("format").asString() != kFormat)
        throw std::runtime_error("not a save file");
    // A hand-edited file may write the version as 1.0: a whole number is a version all the same.
    const Dynamic& version = root.get("version");
    double v = version.asFloat();
    if (!version.isNumber() || !std::isfinite(v) || v != std::floor(v) || v < 0)
        throw std::runtime_error("has no valid version (" + talvi::toJsonCompact(version) + ")");
    if (v > kVersion) throw std::runtime_error("saved by a newer version");
    Dynamic data = root.get("data");
    if (!data.isObject()) throw std::runtime_error("holds no record");
    return data;
}

bool FlxSave::bind(const std::string& name_, const std::string& path_) {
    if (bound_ && name_ == name && path_ == path) return true;
    if (!plainComponent(name_)) {
        talvi::trace("save slot name refused: \"" + name_ + "\"");
        return false;
    }
    if (auto* app = talvi::Application::current()) {
        std::string company = app->metaValue("company"), file = app->metaValue("file");
        talvi::setStorageIdentity(company.empty() ? "Quendel" : company, file.empty() ? "TalviEngine" : file);
    }
    fs::path root = talvi::storageRoot();
    auto folder = talvi::files::contain(root, path_);
    if (!folder) {
        talvi::trace("save slot path refused: \"" + path_ + "\"");
        return false;
    }
    name = name_;
    path = path_;
    file_ = *folder / name;
    bound_ = true;
    // Temp files of writes that a killed process never renamed.
    talvi::files::removeStaleTemps(file_);
    load();
    return true;
}

void FlxSave::load() {
    data = Dynamic::object();
    std::error_code ec;
    if (!fs::exists(file_, ec) && !ec) return; // a first run
    auto text = talvi::files::readFile(file_);
    std::string why;
    if (text) {
        try {
            data = decode(*text);
            return;
        } catch (const std::exception& e) {
            why = e.what();
        }
    } else {
        why = "cannot be read";
    }
    fs::path aside = asideName(file_);
    fs::rename(file_, aside, ec);
    if (ec)
        talvi::trace("save " + file_.string() + " " + why + "; it could not be moved aside (" + ec.message() +
                     "); starting from defaults");
    else
        talvi::trace("save " + file_.string() + " " + why + "; moved to " + aside.filename().string() +
                     "; starting from defaults");
}

bool FlxSave::flush() {
    if (!bound_) {
        talvi::trace("flush of a save slot that is not bound");
        return false;
    }
    if (!data.isObject()) {
        talvi::trace("save " + name + " not written: its data is not a record");
        return false;
    }
    std::string text;
    try {
        text = encode(data);
    } catch (const std::exception& e) {
        talvi::trace("save " + name + " not written: " + e.what());
        return false;
    }
    std::string why;
    if (!talvi::files::writeAtomic(file_, text, &why)) {
        talvi::trace("save " + file_.string() + " not written: " + why);
        return false;
    }
    return true;
}

bool FlxSave::erase() {
    data = Dynamic::object();
    if (!bound_) return false;
    std::error_code ec;
    fs::remove(file_, ec);
    return !ec;
}

bool FlxSave::close() {
    bool ok = bound_ && flush();
    bound_ = false;
    data = Dynamic::object();
    name.clear();
    path.clear();
    file_.clear();
    return ok;
}
