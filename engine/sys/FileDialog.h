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
    // No dialog program was there to ask: a save went to the fixed folder, an open was refused.
    bool noDialog = false;
};

using FileDialogCallback = std::function<void(const FileDialogResult&)>;

// Asynchronous save and open dialogs. A service never calls back directly: results go through the
// MainThreadQueue, so they arrive on the main thread between frames.
class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    // Lets the user pick where to save; the service writes `data` there (atomically) and reports.
    // The dialog starts in `startFolder` (the working folder when empty).
    virtual void save(std::string data, std::string proposedName, FileDialogCallback done,
                      std::filesystem::path startFolder) = 0;
    // Lets the user pick a file to open; the service reads it and reports its path and contents.
    virtual void open(std::vector<FileFilter> filters, FileDialogCallback done,
                      std::filesystem::path startFolder) = 0;
    void save(std::string data, std::string proposedName, FileDialogCallback done) {
        save(std::move(data), std::move(proposedName), std::move(done), {});
    }
    void open(std::vector<FileFilter> filters, FileDialogCallback done) {
        open(std::move(filters), std::move(done), {});
    }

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

    using FileDialogService::open;
    using FileDialogService::save;
    void save(std::string data, std::string proposedName, FileDialogCallback done,
              std::filesystem::path startFolder) override;
    void open(std::vector<FileFilter> filters, FileDialogCallback done,
              std::filesystem::path startFolder) override;

    // The argument lists (tests check them; nothing runs).
    std::vector<std::string> saveArgs(const std::string& proposedName,
                                      const std::filesystem::path& startFolder = {}) const;
    std::vector<std::string> openArgs(const std::vector<FileFilter>& filters,
                                      const std::filesystem::path& startFolder = {}) const;

  private:
    Tool tool_;
    std::filesystem::path program_;
};

// Without a dialog program: a save goes to a fixed folder (storageRoot()/"exports" by default) under
// the proposed name and reports that path; an open reports an error.
class FallbackFileDialogService : public FileDialogService {
  public:
    explicit FallbackFileDialogService(std::filesystem::path folder = {});
    using FileDialogService::open;
    using FileDialogService::save;
    // The start folder is not used: nobody is asked, so nothing lands in a mod's folder unconfirmed.
    void save(std::string data, std::string proposedName, FileDialogCallback done,
              std::filesystem::path startFolder) override;
    void open(std::vector<FileFilter> filters, FileDialogCallback done,
              std::filesystem::path startFolder) override;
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
        std::filesystem::path startFolder;
    };
    std::vector<SaveRequest> saves;
    std::vector<std::vector<FileFilter>> opens;
    std::vector<std::filesystem::path> openFolders; // the start folder of each open
    std::deque<FileDialogResult> answers;

    void answerComplete(std::filesystem::path path, std::optional<std::string> data = std::nullopt);
    void answerCancel();
    void answerError(std::string why = "failed");
    // As the fallback answers when no dialog program is installed.
    void answerNoDialog(std::filesystem::path savedTo = {});

    using FileDialogService::open;
    using FileDialogService::save;
    void save(std::string data, std::string proposedName, FileDialogCallback done,
              std::filesystem::path startFolder) override;
    void open(std::vector<FileFilter> filters, FileDialogCallback done,
              std::filesystem::path startFolder) override;

  private:
    FileDialogResult next();
};

} // namespace talvi
