/*
 * Wraps the current dialog service in an object with named events. browse and save mark the object
 * busy and pass on a callback; when the result arrives, finish stores it in the public fields and
 * raises the matching event, so listeners can read the fields. While busy, a second request is
 * refused with false.
 */
#include "engine/sys/FileReference.h"

void FileReference::addEventListener(const std::string& type, std::function<void()> listener) {
    if (listener) listeners_[type].push_back(std::move(listener));
}

void FileReference::removeEventListener(const std::string& type) {
    listeners_.erase(type);
}

bool FileReference::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

void FileReference::dispatch(const std::string& type) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto snapshot = it->second; // listeners usually remove themselves
    for (auto& fn : snapshot)
        fn();
}

void FileReference::finish(const talvi::FileDialogResult& r, bool isOpen) {
    // Cleared before the event goes out, so a listener can start the next dialog on this same
    // object.
    busy_ = false;
    noDialog = r.noDialog;
    using Kind = talvi::FileDialogResult::Kind;
    switch (r.kind) {
    case Kind::Complete:
        nativePath = r.path.string();
        name = r.path.filename().string();
        // A save leaves `data` as an earlier open set it.
        if (isOpen) data = r.data;
        dispatch(isOpen ? "select" : "complete");
        break;
    case Kind::Cancel:
        dispatch("cancel");
        break;
    case Kind::Error:
        errorText = r.error;
        dispatch("ioError");
        break;
    }
}

bool FileReference::browse(const std::vector<talvi::FileFilter>& typeFilter,
                           const std::filesystem::path& startFolder) {
    if (busy_) return false;
    busy_ = true;
    // The pending callback holds a weak pointer, so it does not keep a dropped object alive;
    // lock() keeps a live one until its listeners have run.
    std::weak_ptr<FileReference> weak = weak_from_this();
    talvi::FileDialogService::current().open(
        typeFilter,
        [weak](const talvi::FileDialogResult& r) {
            if (auto self = weak.lock()) self->finish(r, true);
        },
        startFolder);
    return true;
}

bool FileReference::save(const std::string& text, const std::string& defaultFileName,
                         const std::filesystem::path& startFolder) {
    if (busy_) return false;
    busy_ = true;
    std::weak_ptr<FileReference> weak = weak_from_this();
    talvi::FileDialogService::current().save(
        text, defaultFileName,
        [weak](const talvi::FileDialogResult& r) {
            if (auto self = weak.lock()) self->finish(r, false);
        },
        startFolder);
    return true;
}
