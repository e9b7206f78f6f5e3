// What a frame pays to report the player's activity: changePresence with the client thread running
// and no chat client to talk to (the record only lands in the client's mailbox).
#include "engine/sys/Trace.h"
#include "shell/DiscordClient.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_ChangePresence(benchmark::State& state) {
    // An empty runtime folder: the client finds no chat client and retries quietly.
    auto dir = std::filesystem::temp_directory_path() / "talvi-bench-ipc";
    std::filesystem::create_directories(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    talvi::setTraceSink([](const std::string&) {});
    DiscordClient::initialize();
    for (auto _ : state)
        DiscordClient::changePresence("Story Mode: Week 6", "Harkun (Hard)", "harkun", true, 90000);
    DiscordClient::shutdown();
    talvi::setTraceSink(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ChangePresence)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
