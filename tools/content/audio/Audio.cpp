// The audio half of the content pack: sounds, music, songs with their charts and events,
// weeks, dialogue files and the cutscene video.
#include "tools/content/Names.h"
#include "tools/content/Pack.h"
#include "tools/content/audio/Catalog.h"
#include "tools/content/audio/Ogg.h"
#include "tools/content/audio/Render.h"
#include "tools/content/audio/Songs.h"
#include "tools/content/audio/Story.h"
#include "tools/content/audio/Video.h"

#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>

namespace content {

namespace {

// The length is measured from the encoded bytes, not from the track, and checked before writing,
// so a clip outside its bounds leaves no new file behind.
void writeOgg(const Pack& pack, const audio::Clip& clip, const audio::Track& track) {
    auto bytes = audio::encodeOgg(track);
    double secs = audio::oggSeconds(bytes);
    if (secs < clip.minSec || secs > clip.maxSec)
        throw std::runtime_error(clip.path + " is " + std::to_string(secs) + " s long, outside its bounds");
    pack.writeBytes(clip.path, bytes.data(), bytes.size());
}

} // namespace

void generateAudio(const Pack& pack) {
    std::vector<std::future<void>> jobs;
    // Each job starts at once on its own thread. If compose throws further down, destroying the
    // futures still waits for the jobs already started, because futures from std::async block in
    // their destructor.
    auto run = [&](std::function<void()> job) {
        jobs.push_back(std::async(std::launch::async, std::move(job)));
    };

    // Songs first: they are the longest to render and encode.
    for (const auto& song : names::songs) {
        // Three jobs share this score after the loop has moved on, so each holds a shared_ptr to
        // it. They may run at the same time and must only read it.
        auto score = std::make_shared<audio::SongScore>(audio::compose(song));
        std::string dir = "songs/" + std::string(song.folder) + "/";
        run([&pack, score, dir] {
            writeOgg(pack, {"", dir + "Inst.ogg", 60, 150}, audio::renderInst(*score));
        });
        run([&pack, score, dir] {
            writeOgg(pack, {"", dir + "Voices.ogg", 60, 150}, audio::renderVoices(*score));
        });
        // song can be captured by reference because it names an element of names::songs, not a
        // loop-local copy.
        run([&pack, score, &song] {
            for (size_t d = 0; d < names::difficulties.size(); ++d)
                pack.writeText(audio::chartPath(song, d), audio::chartJson(*score, static_cast<int>(d)));
            pack.writeText("data/" + std::string(song.folder) + "/events.json", audio::eventsJson(*score));
        });
    }
    // clips() returns a temporary list that is gone once the loop ends, so each job takes its own
    // copy of the clip.
    for (const auto& clip : audio::clips())
        run([&pack, clip] {
            writeOgg(pack, clip, clip.music ? audio::renderMusic(clip.name) : audio::renderSfx(clip.name));
        });
    run([&pack] {
        auto avi = audio::makeCutscene();
        pack.writeBytes(audio::kVideoPath, avi.data(), avi.size());
    });
    run([&pack] {
        for (const auto& path : audio::storyPaths())
            pack.writeText(path, audio::storyText(path));
    });

    // Wait for every job before reporting the first failure, so none outlives the pack.
    std::exception_ptr failure;
    // The failure kept is the first in the order the jobs were queued, not the first in time;
    // later ones are dropped.
    for (auto& j : jobs) {
        try {
            j.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);

    // Checks the files on disk against the required list, which also catches a listed path that no
    // job wrote.
    for (const auto& r : requiredAudio())
        if (!std::filesystem::is_regular_file(pack.assets() / r.path) ||
            std::filesystem::file_size(pack.assets() / r.path) == 0)
            throw std::runtime_error("audio generator did not write " + r.path);
}

} // namespace content
