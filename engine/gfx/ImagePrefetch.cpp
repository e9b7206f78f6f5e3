/*
 * Decodes image files on worker threads and hands each result to the caller that asks for its
 * path. A request puts a job in a map, which owns it, and in a queue, which refers to it weakly; a
 * worker decodes it and take removes it from the map. One mutex guards the map, the queue and each
 * job's state, while decoding and file checks run outside it.
 */
#include "engine/gfx/ImagePrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <stb/stb_image.h>
#include <thread>
#include <unordered_map>

namespace talvi {

namespace {

// Size and modification time: a file that still has both is taken to hold what was decoded.
struct Stamp {
    uintmax_t size = 0;
    int64_t modified = 0;
    bool operator==(const Stamp&) const = default;
};
// False when either query fails; the error_code overloads report that without throwing. The stamp
// may then be half filled, so callers use it only on true.
bool stampOf(const std::string& path, Stamp& stamp) {
    std::error_code ec;
    stamp.size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return false;
    stamp.modified = int64_t(time.time_since_epoch().count());
    return true;
}

struct Job {
    // A worker moves a job from Queued through Decoding to Done; take moves one still Queued to
    // Claimed, which workers skip.
    enum class State { Queued, Decoding, Done, Claimed };
    std::string path;
    Stamp stamp;
    // Only orders the queue. Stays 0 when the header cannot be read, which puts the file last.
    long long pixels = 0;
    State state = State::Queued;
    bool thrown = false;
    Image image;
    std::string error;
};

class Prefetcher {
  public:
    // Workers test stopping_ before the queue, so one in the middle of a decode finishes it and
    // then exits. The lock is released before the joins because each worker needs it to leave.
    ~Prefetcher() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
            jobs_.clear();
        }
        wake_.notify_all();
        for (auto& t : workers_)
            t.join();
    }

    void request(const std::vector<std::string>& paths) {
        std::vector<std::shared_ptr<Job>> fresh;
        for (const auto& path : paths) {
            auto job = std::make_shared<Job>();
            job->path = path;
            // A file that is not there is left to the caller, which reports it as it always has.
            if (!stampOf(path, job->stamp)) continue;
            int w = 0, h = 0, n = 0;
            if (stbi_info(path.c_str(), &w, &h, &n)) job->pixels = (long long)w * h;
            fresh.push_back(std::move(job));
        }
        std::stable_sort(fresh.begin(), fresh.end(),
                         [](const auto& a, const auto& b) { return a->pixels > b->pixels; });
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // emplace fails for a path already in the map, so a repeated path is queued once and keeps
        // its first stamp.
        for (auto& job : fresh)
            if (jobs_.emplace(job->path, job).second) queue_.push_back(job);
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        // With 8 cores and 3 queued files, min(4, 7, 3) gives 3 threads. An unknown core count
        // reads as 0, becomes 2 and allows one.
        const size_t wanted = std::min<size_t>({4, cores - 1, queue_.size()});
        while (workers_.size() < wanted)
            workers_.emplace_back([this] { work(); });
        wake_.notify_all();
    }

    bool take(const std::string& path, Image& image, std::string* error) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            auto it = jobs_.find(path);
            if (it == jobs_.end()) return false;
            // Out of the map, the result can be taken only once; a second take returns false until
            // the path is requested again.
            job = std::move(it->second);
            jobs_.erase(it);
            // Not started yet: the caller decodes it as fast as a worker would, without waiting.
            if (job->state == Job::State::Queued) {
                job->state = Job::State::Claimed;
                return false;
            }
            done_.wait(lock, [&] { return job->state == Job::State::Done; });
        }
        Stamp now;
        // Compared after the wait, so a file rewritten during the decode is refused too. Once
        // Done, the worker no longer writes the job, so its fields are read without the lock.
        if (job->thrown || !stampOf(path, now) || !(now == job->stamp)) return false;
        image = std::move(job->image);
        // A failed decode also returns true, with its error text, so the caller does not try the
        // file again.
        if (error && !job->error.empty()) *error = std::move(job->error);
        return true;
    }

    // A job being decoded lives on through the worker's own reference, and a take already waiting
    // for it still gets its result.
    void drop() {
        std::deque<std::weak_ptr<Job>> queue;
        std::unordered_map<std::string, std::shared_ptr<Job>> jobs;
        {
            std::lock_guard lock(mutex_);
            queue.swap(queue_);
            jobs.swap(jobs_);
        }
        // Pictures decoded for nobody are freed here, outside the lock.
    }

    size_t count() {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }

  private:
    void work() {
        pthread_setname_np(pthread_self(), "image decode");
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            // Null when the job was dropped or claimed and has been freed since it was queued.
            auto job = queue_.front().lock();
            queue_.pop_front();
            if (!job || job->state != Job::State::Queued) continue;
            job->state = Job::State::Decoding;
            lock.unlock();
            std::string error;
            Image image;
            bool thrown = false;
            try {
                image = decodeImageFile(job->path, &error);
            } catch (...) {
                // Left to the caller, which decodes it again on its own thread and meets what it throws.
                thrown = true;
            }
            lock.lock();
            job->thrown = thrown;
            job->image = std::move(image);
            job->error = std::move(error);
            // Set under the lock together with the result, so a take that sees Done sees all of
            // it.
            job->state = Job::State::Done;
            done_.notify_all();
            // A job dropped meanwhile is freed with the last reference, outside the lock.
            lock.unlock();
            job.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::weak_ptr<Job>> queue_;
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

Prefetcher& prefetcher() {
    static Prefetcher instance;
    return instance;
}

} // namespace

void prefetchImageFiles(const std::vector<std::string>& paths) {
    prefetcher().request(paths);
}

bool takePrefetchedImage(const std::string& path, Image& image, std::string* error) {
    return prefetcher().take(path, image, error);
}

void dropPrefetchedImages() {
    prefetcher().drop();
}

size_t prefetchedImageCount() {
    return prefetcher().count();
}

} // namespace talvi
