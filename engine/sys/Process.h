#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvi {

// The program of that name in $PATH (an executable regular file), or nullopt.
std::optional<std::filesystem::path> findExecutable(const std::string& name);

struct ProcessResult {
    bool started = false; // false: the program could not be run at all (`error` says why)
    int exitCode = -1;    // -1 when it died by a signal
    std::string output;   // its standard output
    std::string error;
};

// Runs a program with exactly these arguments (argv[0] = program), without a shell, with standard
// input from /dev/null, and waits for it. Blocks: call it off the main thread.
ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args);

} // namespace talvi
