#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvi {

// A type filter of an open dialog: description "JSON", extension "json" (several as "png;jpg").
struct FileFilter {
    std::string description;
    std::string extension;
};

struct FileDialogResult {
    enum class Kind { Complete, Cancel, Error };
    Kind kind = Kind::Cancel;
    std::filesystem::path path;      // the chosen file (complete)
    std::optional<std::string> data; // an opened file's contents (complete of an open)
    std::string error;               // what went wrong (error)
};

using FileDialogCallback = std::function<void(const FileDialogResult&)>;

// Asynchronous save and open dialogs. A service never calls back directly: results go through the
// MainThreadQueue, so they arrive on the main thread between frames.
class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    // Lets the user pick where to save; the service writes `data` there (atomically) and reports.
    virtual void save(std::string data, std::string proposedName, FileDialogCallback done) = 0;
    // Lets the user pick a file to open; the service reads it and reports its path and contents.
    virtual void open(std::vector<FileFilter> filters, FileDialogCallback done) = 0;

    static FileDialogService& current();
    // Replaces the service; null restores the default (native dialog program, else the fallback).
    static void install(std::shared_ptr<FileDialogService> service);
};

// A file name as one plain component: folders dropped, nothing that could read as an option.
std::string safeFileName(const std::string& proposed);

// The desktop's dialog program (zenity or kdialog), run as a child process with an argument list.
class ProcessFileDialogService : public FileDialogService {
  public:
    enum class Tool { Zenity, KDialog };
    ProcessFileDialogService(Tool tool, std::filesystem::path program);
    // The tool that fits the desktop, when one is installed and a display is set.
    static std::shared_ptr<ProcessFileDialogService> detect();

    void save(std::string data, std::string proposedName, FileDialogCallback done) override;
    void open(std::vector<FileFilter> filters, FileDialogCallback done) override;

    // The argument lists (tests check them; nothing runs).
    std::vector<std::string> saveArgs(const std::string& proposedName) const;
    std::vector<std::string> openArgs(const std::vector<FileFilter>& filters) const;

  private:
    Tool tool_;
    std::filesystem::path program_;
};

// Without a dialog program: a save goes to a fixed folder (storageRoot()/"exports" by default) under
// the proposed name and reports that path; an open reports an error.
class FallbackFileDialogService : public FileDialogService {
  public:
    explicit FallbackFileDialogService(std::filesystem::path folder = {});
    void save(std::string data, std::string proposedName, FileDialogCallback done) override;
    void open(std::vector<FileFilter> filters, FileDialogCallback done) override;
    std::filesystem::path folder() const;

  private:
    std::filesystem::path folder_;
};

// Tests script the user's answers in order. A save answered Complete with a path writes the data
// there; an open answered Complete with a path and no data reads the file. Unscripted requests
// are cancelled.
class ScriptedFileDialogService : public FileDialogService {
  public:
    struct SaveRequest {
        std::string data, proposedName;
    };
    std::vector<SaveRequest> saves;
    std::vector<std::vector<FileFilter>> opens;
    std::deque<FileDialogResult> answers;

    void answerComplete(std::filesystem::path path, std::optional<std::string> data = std::nullopt);
    void answerCancel();
    void answerError(std::string why = "failed");

    void save(std::string data, std::string proposedName, FileDialogCallback done) override;
    void open(std::vector<FileFilter> filters, FileDialogCallback done) override;

  private:
    FileDialogResult next();
};

} // namespace talvi
