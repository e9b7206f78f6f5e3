#pragma once
#include "engine/dyn/Dynamic.h"

#include <filesystem>
#include <string>
#include <vector>

// A save slot: one record of named values, bound to a name and a path under the game's storage
// folder ($XDG_DATA_HOME/<company>/<file>/<path>/<name>) and written to disk by flush().
// Numbers keep int or float, and a null field stays apart from a missing one.
// The shared slot is FlxG::save.
class FlxSave {
  public:
    // The record (always an object after bind). Write fields as data["volume"] = 0.5.
    talvi::Dynamic data = talvi::Dynamic::object();
    std::string name, path;

    // Binds the slot and loads what is stored. A missing file starts an empty record; an unreadable
    // or corrupt one (not JSON, no save, no regular file, past MAX_FILE_BYTES) is moved aside
    // (traced) and the record starts empty. Single values no JSON reader takes read as null (traced
    // by key), the rest of the record is kept. Binding the slot that is
    // already bound keeps its record as it is, unflushed changes included. False when the name or
    // path is unusable (empty name, absolute, "..").
    bool bind(const std::string& name, const std::string& path = "");
    // Writes the record atomically; false (traced) when that failed. The file on disk then still
    // holds the previous flush.
    bool flush();
    // Deletes the stored file and empties the record; the slot stays bound.
    bool erase();
    // Flushes, then unbinds (the record is emptied).
    bool close();
    bool isBound() const { return bound_; }
    // Where the slot lives (empty when unbound).
    std::filesystem::path filePath() const { return file_; }

    // A slot file longer than this is set aside unread, like a damaged one.
    static constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;

    // The file text of a record, and back; the encoding keeps int/float apart. decode throws
    // std::runtime_error for text that is no save. Given `unreadable`, values no JSON reader takes
    // (1e999, NaN, Infinity) read as null instead, their key paths listed there.
    static std::string encode(const talvi::Dynamic& data);
    static talvi::Dynamic decode(const std::string& text, std::vector<std::string>* unreadable = nullptr);

  private:
    void load();
    bool bound_ = false;
    std::filesystem::path file_;
};
