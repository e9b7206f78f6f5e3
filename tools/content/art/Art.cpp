/*
 * Builds the art half of the pack: each part adds its jobs to one list, a pool of threads works
 * through it, and the result is checked against the rows the same parts require. Jobs start in
 * list order but overlap and finish in any order, so none may rely on another's output. The check
 * needs the complete record of written atlases, so it runs after the threads have joined.
 */
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace content {

std::vector<RequiredAsset> requiredArt() {
    art::Rows rows;
    art::notesRows(rows);
    art::hudRows(rows);
    art::alphabetRows(rows);
    art::characterRows(rows);
    art::stageRows(rows);
    art::menuRows(rows);
    art::dialogueRows(rows);
    art::dataRows(rows);
    return rows;
}

namespace {

// Every required row must have been written, with its prefixes and frames.
void checkRequired(const Pack& pack) {
    // Files are looked up on disk, but frame counts come from this record of the current run.
    // Problems are gathered into one message, so a single run reports them all.
    const auto& w = art::written();
    std::string missing;
    for (const auto& row : requiredArt()) {
        if (!std::filesystem::exists(pack.assets() / row.path)) {
            missing += "\n  missing " + row.path;
            continue;
        }
        if (row.prefixes.empty()) continue;
        // Drops the four characters of the extension: "a/b.png" becomes "a/b", looked up as
        // "a/b.xml" and then "a/b.txt".
        std::string base = row.path.substr(0, row.path.size() - 4);
        auto it = w.atlases.find(base + ".xml");
        if (it == w.atlases.end()) it = w.atlases.find(base + ".txt");
        if (it == w.atlases.end()) {
            missing += "\n  no atlas description for " + row.path;
            continue;
        }
        for (const auto& p : row.prefixes) {
            auto c = it->second.find(p);
            int n = c == it->second.end() ? 0 : c->second;
            if (n < row.minFrames)
                missing += "\n  " + row.path + ": prefix \"" + p + "\" has " + std::to_string(n) + " frames";
        }
    }
    if (!missing.empty()) throw std::runtime_error("art pack incomplete:" + missing);
}

} // namespace

void generateArt(const Pack& pack) {
    const bool timing = std::getenv("TALVI_ART_TIMING") != nullptr;
    art::Jobs jobs;
    art::notesJobs(pack, jobs);
    art::hudJobs(pack, jobs);
    art::alphabetJobs(pack, jobs);
    art::characterJobs(pack, jobs);
    art::stageJobs(pack, jobs);
    art::menuJobs(pack, jobs);
    art::dialogueJobs(pack, jobs);
    art::dataJobs(pack, jobs);

    std::atomic<size_t> next{0};
    std::mutex errMutex;
    std::exception_ptr error;
    auto worker = [&] {
        for (;;) {
            // The atomic increment hands each index to one worker; the list itself no longer
            // changes.
            size_t i = next++;
            if (i >= jobs.size()) return;
            try {
                auto t0 = std::chrono::steady_clock::now();
                jobs[i]();
                if (timing)
                    std::fprintf(
                        stderr, "art job %zu: %.0f ms\n", i,
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                            .count());
            } catch (...) {
                // Only the first exception is kept; the worker goes on with the remaining jobs.
                std::lock_guard lock(errMutex);
                if (!error) error = std::current_exception();
            }
        }
    };
    // The audio half runs beside us; leave it some cores.
    unsigned n = std::max(2u, std::thread::hardware_concurrency() * 2 / 3);
    // With 12 hardware threads n is 8; an unknown count is reported as 0 and gives 2.
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    // After the joins no lock is needed. A job's own error goes out before the check could report
    // its absent files instead.
    if (error) std::rethrow_exception(error);
    checkRequired(pack);
}

} // namespace content
