/*
 * Holds one record of game data in memory and moves it to and from a JSON file under the storage
 * root. bind checks the slot's name and folder, sets file_ and calls load, which leaves an empty
 * record unless decode accepts the file. Changes to data reach the disk only through flush, or
 * through close, which flushes and then unbinds. encode and decode share the format name and
 * version, so a change to the outer object has to be made in both.
 */
#include "engine/save/FlxSave.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Json.h"
#include "engine/sys/DateTime.h"
#include "engine/sys/Files.h"
#include "engine/sys/StoragePaths.h"
#include "engine/sys/Trace.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

FlxSave FlxG::save;

using talvi::Dynamic;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFormat = "talvi-save";
constexpr int kVersion = 1;

// The name must be a single path component, since it is appended to the folder as it stands:
// "slot1" passes, while "a/b" and ".." do not.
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
    // A second corrupt file within the same second gets "-1", the next "-2". If the existence test
    // itself fails it yields false, which ends the loop.
    for (int i = 1; fs::exists(candidate, ec); ++i) {
        candidate = base;
        candidate += "-" + std::to_string(i);
    }
    return candidate;
}

// Values no JSON reader takes (a number past double range, NaN, infinities) are written as null,
// each with its key path, so that one bad number does not cost the whole record. Nullopt when there
// is none; other faults are left for the parser to report.
struct Mended {
    std::string text;
    std::vector<std::string> keys;
};

// A number counts only if the whole token parses and overflows: "1e999" does, "1e-999" does not
// because it shrinks towards zero, and "12abc" is left for the parser to reject.
bool unreadableToken(const std::string& token) {
    static const std::set<std::string> words = {"NaN",      "-NaN",      "+NaN",      "nan", "-nan", "+nan",
                                                "Infinity", "-Infinity", "+Infinity", "inf", "-inf", "+inf"};
    if (words.count(token)) return true;
    if (token.empty() || !(token[0] == '-' || (token[0] >= '0' && token[0] <= '9'))) return false;
    char* end = nullptr;
    double v = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && std::isinf(v);
}

// Copies the text token by token and keeps a stack of open objects and arrays to name each
// replaced value. In {"data":{"a":[1,1e999]}} the second element becomes null and is listed as
// "a[1]".
std::optional<Mended> mendUnreadable(std::string_view text) {
    struct Frame {
        bool object;
        std::string key;
        int index = 0;
    };
    std::vector<Frame> frames;
    Mended out;
    out.text.reserve(text.size());
    auto keyPath = [&] {
        std::string path;
        // Frame 0 is the file's own record; its "data" member is the save's record.
        for (size_t f = 0; f < frames.size(); ++f) {
            if (f == 0 && frames[f].object && frames[f].key == "data") continue;
            if (frames[f].object)
                path += (path.empty() ? "" : ".") + frames[f].key;
            else
                path += "[" + std::to_string(frames[f].index) + "]";
        }
        return path;
    };
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"') {
            size_t end = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. That step can run past the end of the text, hence the clamp below.
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            if (!frames.empty() && frames.back().object) {
                // Only a string followed by a colon is a key; a string value must not replace the
                // key of the member it belongs to. The key is kept as written, escapes included.
                size_t next = text.find_first_not_of(" \t\r\n", end);
                if (next != std::string_view::npos && text[next] == ':')
                    frames.back().key = std::string(text.substr(i + 1, end - i - 2));
            }
            out.text.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            frames.push_back(Frame{c == '{', ""});
        } else if ((c == '}' || c == ']') && !frames.empty()) {
            frames.pop_back();
        } else if (c == ',' && !frames.empty() && !frames.back().object) {
            // Only commas directly inside an array advance its index; in an object the next key
            // takes over instead.
            ++frames.back().index;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            size_t end = i;
            // strchr also matches the terminating zero of its own string, so a zero byte in the
            // text has to be excluded separately or it would join the token.
            while (end < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[end])) ||
                    std::strchr("+-.", text[end]) != nullptr) &&
                   text[end] != '\0')
                ++end;
            std::string token(text.substr(i, end - i));
            if (unreadableToken(token)) {
                out.text += "null";
                out.keys.push_back(keyPath());
            } else {
                out.text += token;
            }
            i = end;
            continue;
        }
        out.text += c;
        ++i;
    }
    // With nothing replaced, a second parse would fail just as the first did.
    if (out.keys.empty()) return std::nullopt;
    return out;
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

// Throws std::runtime_error with a reason that reads on from the file's name. Passing a null list
// turns mending off, so one unreadable number then rejects the text.
Dynamic FlxSave::decode(const std::string& text, std::vector<std::string>* unreadable) {
    Dynamic root;
    try {
        root = talvi::parseJson(text);
    } catch (const talvi::JsonError& e) {
        std::optional<Mended> mended = unreadable ? mendUnreadable(text) : std::nullopt;
        try {
            // Rethrows the first parse error into the handler below. If the mended text fails as
            // well, the message still gives the first error and its line in the original text.
            if (!mended) throw;
            root = talvi::parseJson(mended->text);
            *unreadable = std::move(mended->keys);
        } catch (const talvi::JsonError&) {
            throw std::runtime_error(std::string("not valid: ") + e.what() + " at line " +
                                     std::to_string(e.line));
        }
    }
    if (!root.isObject() || root.get("format").asString() != kFormat)
        throw std::runtime_error("not a save file");
    // A hand-edited file may write the version as 1.0: a whole number is a version all the same.
    const Dynamic& version = root.get("version");
    double v = version.asFloat();
    // 1 and 1.0 pass, while 1.5, -1 and "1" are refused. The finite and whole-number tests come
    // before the comparison with kVersion.
    if (!version.isNumber() || !std::isfinite(v) || v != std::floor(v) || v < 0)
        throw std::runtime_error("has no valid version (" + talvi::toJsonCompact(version) + ")");
    if (v > kVersion) throw std::runtime_error("saved by a newer version");
    Dynamic data = root.get("data");
    if (!data.isObject()) throw std::runtime_error("holds no record");
    return data;
}

bool FlxSave::bind(const std::string& name_, const std::string& path_) {
    // Binding the same slot again keeps the record in memory, with any changes not yet flushed,
    // instead of reloading the file over them.
    if (bound_ && name_ == name && path_ == path) return true;
    // A refusal here or at the path check leaves an earlier binding and its data untouched.
    if (!plainComponent(name_)) {
        talvi::trace("save slot name refused: \"" + name_ + "\"");
        return false;
    }
    // The identity has to be set before storageRoot() is asked. Metadata left empty falls back to
    // fixed names.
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
    // True means the slot is bound, not that a record was read: a missing or corrupt file also
    // ends here, with empty data.
    return true;
}

void FlxSave::load() {
    // Emptied first, so each path that does not decode a record leaves a usable empty one. decode
    // throws before the assignment, so a bad file cannot leave half a record.
    data = Dynamic::object();
    std::error_code ec;
    // A pipe or a device in the slot's place is never read: it could stall the start or never end.
    auto read = talvi::files::readRegularFile(file_, MAX_FILE_BYTES);
    if (read.status == talvi::files::ReadStatus::Missing) return; // a first run
    std::string why;
    if (read.status == talvi::files::ReadStatus::Ok) {
        try {
            std::vector<std::string> unreadable;
            data = decode(read.data, &unreadable);
            for (const auto& key : unreadable)
                talvi::trace("save " + file_.string() + ": \"" + key +
                             "\" cannot be read; it takes its default");
            return;
        } catch (const std::exception& e) {
            why = e.what();
        }
    } else {
        why = "cannot be read (" + read.why + ")";
    }
    // The unreadable file is renamed rather than left in place, where the next flush would replace
    // it.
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
    // data can be assigned any value, but decode accepts only an object, so anything else is
    // refused here and the file on disk stays as it was.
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
    // The text is complete before the file is touched, so a failure in encode costs nothing on
    // disk.
    if (!talvi::files::writeAtomic(file_, text, &why)) {
        talvi::trace("save " + file_.string() + " not written: " + why);
        return false;
    }
    return true;
}

// The slot stays bound, so a later flush creates the file again. Removing a file that does not
// exist is no error and gives true.
bool FlxSave::erase() {
    data = Dynamic::object();
    if (!bound_) return false;
    std::error_code ec;
    fs::remove(file_, ec);
    return !ec;
}

bool FlxSave::close() {
    // The slot is unbound and the record emptied even when the flush fails, so a caller who wants
    // to retry should call flush first and look at its result.
    bool ok = bound_ && flush();
    bound_ = false;
    data = Dynamic::object();
    name.clear();
    path.clear();
    file_.clear();
    return ok;
}
