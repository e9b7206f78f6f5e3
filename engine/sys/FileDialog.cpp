/*
 * Runs save and open dialogs and reports each outcome through the MainThreadQueue. One shared slot
 * holds the service in use, picked on first use: a desktop dialog program if one is found, else a
 * fallback that saves to a fixed folder. The process-backed service builds its arguments on the
 * calling thread, then waits for the program and does the file work on a detached thread. The
 * fallback and scripted services work on the calling thread. All three finish in deliver, which
 * posts the callback.
 */
#include "engine/sys/FileDialog.h"

#include "engine/sys/Files.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/sys/Process.h"
#include "engine/sys/StoragePaths.h"
#include "engine/sys/Trace.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace talvi {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<FileDialogService>& slot() {
    static std::shared_ptr<FileDialogService> s;
    return s;
}

// Both values move into the queued task, so the callback does not run inside save or open, even
// when the result is known at once. Without a callback the result is dropped.
void deliver(FileDialogCallback done, FileDialogResult result) {
    if (!done) return;
    MainThreadQueue::post([done = std::move(done), result = std::move(result)] { done(result); });
}

FileDialogResult errorResult(std::string why) {
    FileDialogResult r;
    r.kind = FileDialogResult::Kind::Error;
    r.error = std::move(why);
    return r;
}

FileDialogResult writeTo(const fs::path& path, const std::string& data) {
    // Temp files an editor's save left when its process was killed before the rename.
    files::removeStaleTemps(path);
    std::string why;
    if (!files::writeAtomic(path, data, &why)) return errorResult(path.string() + ": " + why);
    FileDialogResult r;
    r.kind = FileDialogResult::Kind::Complete;
    r.path = path;
    return r;
}

// An empty file still completes, with `data` set to an empty string; only a failed read gives an
// error.
FileDialogResult readFrom(const fs::path& path) {
    auto text = files::readFile(path);
    if (!text) return errorResult("cannot read " + path.string());
    FileDialogResult r;
    r.kind = FileDialogResult::Kind::Complete;
    r.path = path;
    r.data = std::move(text);
    return r;
}

bool displaySet() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Splits the list at semicolons and rebuilds each piece as a glob: "png;*.jpg" gives "*.png" and
// "*.jpg". Empty pieces are skipped, and so is "*", which is stripped to nothing.
std::vector<std::string> patterns(const FileFilter& f) {
    std::vector<std::string> out;
    size_t start = 0;
    // The last piece leaves start at size() + 1, which ends the loop: for "json" it goes from 0 to
    // 5.
    while (start <= f.extension.size()) {
        size_t end = f.extension.find(';', start);
        if (end == std::string::npos) end = f.extension.size();
        std::string ext = f.extension.substr(start, end - start);
        start = end + 1;
        while (!ext.empty() && (ext.front() == '*' || ext.front() == '.'))
            ext.erase(ext.begin());
        if (!ext.empty()) out.push_back("*." + ext);
    }
    return out;
}

std::string trimLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

} // namespace

// Keeps what follows the last slash or backslash, drops control bytes, then strips leading dashes
// and dots: "../a/-x.json" becomes "x.json" and ".." becomes "untitled". Bytes from 0x80 up are
// kept, so UTF-8 names survive; the unsigned cast stops them comparing as negative.
std::string safeFileName(const std::string& proposed) {
    std::string name = proposed;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    while (!clean.empty() && (clean.front() == '-' || clean.front() == '.'))
        clean.erase(clean.begin());
    return clean.empty() ? "untitled" : clean;
}

FileDialogService& FileDialogService::current() {
    auto& s = slot();
    // The choice is kept once made: a dialog program installed later goes unnoticed until
    // install(nullptr) empties the slot and the next call looks again.
    if (!s) {
        if (auto native = ProcessFileDialogService::detect())
            s = native;
        else
            s = std::make_shared<FallbackFileDialogService>();
    }
    return *s;
}

void FileDialogService::install(std::shared_ptr<FileDialogService> service) {
    slot() = std::move(service);
}

// --- native ---

ProcessFileDialogService::ProcessFileDialogService(Tool tool, fs::path program)
    : tool_(tool), program_(std::move(program)) {}

// Without a display no program could show a window, so none is looked for. KDE prefers kdialog;
// any other desktop takes zenity first and kdialog only when zenity is missing.
std::shared_ptr<ProcessFileDialogService> ProcessFileDialogService::detect() {
    if (!displaySet()) return nullptr;
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    bool kde = desktop && std::strstr(desktop, "KDE");
    auto zenity = findExecutable("zenity");
    auto kdialog = findExecutable("kdialog");
    if (kde && kdialog) return std::make_shared<ProcessFileDialogService>(Tool::KDialog, *kdialog);
    if (zenity) return std::make_shared<ProcessFileDialogService>(Tool::Zenity, *zenity);
    if (kdialog) return std::make_shared<ProcessFileDialogService>(Tool::KDialog, *kdialog);
    return nullptr;
}

namespace {
// Absolute, so it never reads as an option.
fs::path startIn(const fs::path& folder) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (folder.empty()) return cwd;
    return folder.is_absolute() ? folder : cwd / folder;
}
} // namespace

std::vector<std::string> ProcessFileDialogService::saveArgs(const std::string& proposedName,
                                                            const fs::path& startFolder) const {
    std::string name = safeFileName(proposedName);
    // The name is cleaned first, so folders in a proposed name cannot move the dialog away from
    // the start folder.
    fs::path start = startIn(startFolder) / name;
    if (tool_ == Tool::Zenity)
        return {"--file-selection", "--save", "--confirm-overwrite", "--filename=" + start.string()};
    return {"--getsavefilename", start.string()};
}

std::vector<std::string> ProcessFileDialogService::openArgs(const std::vector<FileFilter>& filters,
                                                            const fs::path& startFolder) const {
    std::vector<std::string> args;
    std::string start = startIn(startFolder).string();
    // The trailing slash marks the start as a folder; without it zenity would take the last
    // component for a file name.
    if (start.empty() || start.back() != '/') start += "/";
    if (tool_ == Tool::Zenity) {
        args = {"--file-selection", "--filename=" + start};
        for (const auto& f : filters) {
            // Zenity wants one option per filter, the name first: "Images | *.png *.jpg".
            std::string filter = f.description + " |";
            for (const auto& p : patterns(f))
                filter += " " + p;
            args.push_back("--file-filter=" + filter);
        }
        return args;
    }
    args = {"--getopenfilename", start};
    // kdialog wants all filters in one argument, one per line, the globs first: "*.png
    // *.jpg|Images".
    std::string filter;
    for (const auto& f : filters) {
        if (!filter.empty()) filter += "\n";
        std::string globs;
        for (const auto& p : patterns(f))
            globs += (globs.empty() ? "" : " ") + p;
        filter += globs + "|" + f.description;
    }
    if (!filter.empty()) args.push_back(filter);
    return args;
}

namespace {
// Exit 0 with a path: chosen; exit 1: cancelled; anything else: the tool failed.
std::optional<FileDialogResult> askPath(const fs::path& program, const std::vector<std::string>& args,
                                        fs::path& chosen) {
    // Blocks until the dialog program ends, which is why save and open call it from their own
    // threads. A returned result ends the request; nullopt means `chosen` holds the path to use.
    auto run = runProcess(program, args);
    if (!run.started) return errorResult(run.error);
    if (run.exitCode == 1) return FileDialogResult{};
    if (run.exitCode != 0)
        return errorResult(program.filename().string() + " exited with " + std::to_string(run.exitCode));
    // The program ends its output with a newline, which would otherwise become part of the file
    // name.
    chosen = trimLine(run.output);
    if (chosen.empty() || !chosen.is_absolute()) return errorResult("no file chosen");
    return std::nullopt;
}
} // namespace

void ProcessFileDialogService::save(std::string data, std::string proposedName, FileDialogCallback done,
                                    fs::path startFolder) {
    auto args = saveArgs(proposedName, startFolder);
    // The lambda copies the program path and arguments and does not capture `this`, so the service
    // can be replaced while its dialog is still open.
    std::thread([program = program_, args, data = std::move(data), done = std::move(done)]() mutable {
        fs::path chosen;
        if (auto early = askPath(program, args, chosen)) return deliver(std::move(done), std::move(*early));
        deliver(std::move(done), writeTo(chosen, data));
    }).detach();
}

void ProcessFileDialogService::open(std::vector<FileFilter> filters, FileDialogCallback done,
                                    fs::path startFolder) {
    auto args = openArgs(filters, startFolder);
    std::thread([program = program_, args, done = std::move(done)]() mutable {
        fs::path chosen;
        if (auto early = askPath(program, args, chosen)) return deliver(std::move(done), std::move(*early));
        deliver(std::move(done), readFrom(chosen));
    }).detach();
}

// --- fallback ---

FallbackFileDialogService::FallbackFileDialogService(fs::path folder) : folder_(std::move(folder)) {}

fs::path FallbackFileDialogService::folder() const {
    return folder_.empty() ? storageRoot() / "exports" : folder_;
}

void FallbackFileDialogService::save(std::string data, std::string proposedName, FileDialogCallback done,
                                     fs::path) {
    fs::path target = folder() / safeFileName(proposedName);
    // The folder is the game's own: the temps of every file it holds go, not only this one's.
    files::removeStaleTempsIn(folder());
    auto result = writeTo(target, data);
    // Set after writeTo, which returns a fresh result with the flag false.
    result.noDialog = true;
    if (result.kind == FileDialogResult::Kind::Complete)
        trace("no file dialog available: saved to " + target.string());
    else
        trace("no file dialog available, and saving failed: " + result.error);
    deliver(std::move(done), std::move(result));
}

void FallbackFileDialogService::open(std::vector<FileFilter>, FileDialogCallback done, fs::path) {
    trace("no file dialog available: install zenity or kdialog to open files");
    auto result = errorResult("no file dialog available");
    result.noDialog = true;
    deliver(std::move(done), std::move(result));
}

// --- scripted ---

void ScriptedFileDialogService::answerComplete(fs::path path, std::optional<std::string> data) {
    FileDialogResult r;
    r.kind = FileDialogResult::Kind::Complete;
    r.path = std::move(path);
    r.data = std::move(data);
    answers.push_back(std::move(r));
}

void ScriptedFileDialogService::answerCancel() {
    answers.push_back(FileDialogResult{});
}

void ScriptedFileDialogService::answerError(std::string why) {
    answers.push_back(errorResult(std::move(why)));
}

void ScriptedFileDialogService::answerNoDialog(fs::path savedTo) {
    FileDialogResult r;
    r.kind = FileDialogResult::Kind::Complete;
    r.path = std::move(savedTo);
    r.noDialog = true;
    answers.push_back(std::move(r));
}

FileDialogResult ScriptedFileDialogService::next() {
    if (answers.empty()) return FileDialogResult{};
    auto r = std::move(answers.front());
    answers.pop_front();
    return r;
}

void ScriptedFileDialogService::save(std::string data, std::string proposedName, FileDialogCallback done,
                                     fs::path startFolder) {
    saves.push_back({data, proposedName, std::move(startFolder)});
    auto r = next();
    // writeTo replaces the whole result, so the scripted flag is kept aside and put back.
    const bool noDialog = r.noDialog;
    // A Complete answer with an empty path writes nothing and is reported as it stands.
    if (r.kind == FileDialogResult::Kind::Complete && !r.path.empty()) r = writeTo(r.path, data);
    r.noDialog = noDialog;
    deliver(std::move(done), std::move(r));
}

void ScriptedFileDialogService::open(std::vector<FileFilter> filters, FileDialogCallback done,
                                     fs::path startFolder) {
    opens.push_back(filters);
    openFolders.push_back(std::move(startFolder));
    auto r = next();
    // The fallback refuses every open, so an answer flagged noDialog turns into that same error,
    // even when it was scripted as Complete.
    if (r.noDialog) {
        r = errorResult("no file dialog available");
        r.noDialog = true;
    } else if (r.kind == FileDialogResult::Kind::Complete && !r.data && !r.path.empty()) {
        r = readFrom(r.path);
    }
    deliver(std::move(done), std::move(r));
}

} // namespace talvi
