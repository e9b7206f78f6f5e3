/*
 * Finds programs in $PATH and runs them with posix_spawn, collecting standard output through a
 * pipe. runProcess() reads to the end of the output before it reaps the child, so the exit code is
 * known only once the pipe has closed. Standard error is not redirected and goes wherever the
 * game's own goes.
 */
#include "engine/sys/Process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace talvi {

std::optional<std::filesystem::path> findExecutable(const std::string& name) {
    // A name with a slash is a path, not something to look up, so it is refused.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The last entry leaves start at size + 1, which ends the loop: for "/bin", end is 4 and start
    // becomes 5.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue; // relative entries would depend on the working folder
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args) {
    ProcessResult r;
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 below gives it a copy as
    // descriptor 1, without that flag.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        r.error = std::string("pipe: ") + std::strerror(errno);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);

    // argv points into these strings, so the vector must be complete before the pointers are
    // taken: a later push_back could move them.
    std::vector<std::string> argvStore;
    argvStore.push_back(program.filename().string());
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, hence strerror(rc) below.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end has to be closed before the read loop, or read() would never report
    // the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        r.error = std::string("spawn ") + program.string() + ": " + std::strerror(rc);
        return r;
    }
    r.started = true;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0) {
            r.output.append(buf, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::close(out[0]);
    int status = 0;
    // Waiting before the output was drained could hang: a child blocked on a full pipe never
    // exits.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace talvi
