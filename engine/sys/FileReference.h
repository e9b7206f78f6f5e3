#pragma once
#include "engine/sys/FileDialog.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A save or open dialog in progress, as the editors use it. Events, raised on the main thread
// between frames: "select" (an open chose a file), "complete" (a save was written), "cancel",
// "ioError". Hold it by shared_ptr (make it with FileReference::create()); a reference dropped
// before its dialog ends hears nothing.
class FileReference : public std::enable_shared_from_this<FileReference> {
  public:
    static std::shared_ptr<FileReference> create() {
        return std::shared_ptr<FileReference>(new FileReference);
    }

    std::string name;                // the chosen file's name ("week1.json")
    std::string nativePath;          // its full path
    std::optional<std::string> data; // an opened file's contents, once selected
    std::string errorText;           // why the last dialog failed
    bool noDialog = false;           // no dialog program: a save went to a fixed folder, an open failed

    void addEventListener(const std::string& type, std::function<void()> listener);
    // Removes every listener of that type.
    void removeEventListener(const std::string& type);
    bool hasEventListener(const std::string& type) const;

    // Opens the open dialog, in `startFolder` when one is given. False when a dialog of this reference
    // is already open.
    bool browse(const std::vector<talvi::FileFilter>& typeFilter = {},
                const std::filesystem::path& startFolder = {});
    // Opens the save dialog for `text` with a suggested file name.
    bool save(const std::string& text, const std::string& defaultFileName = "",
              const std::filesystem::path& startFolder = {});

    bool busy() const { return busy_; }

  private:
    FileReference() = default;
    void finish(const talvi::FileDialogResult& r, bool isOpen);
    void dispatch(const std::string& type);
    std::map<std::string, std::vector<std::function<void()>>> listeners_;
    bool busy_ = false;
};
