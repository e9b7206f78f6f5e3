/*
 * Counts drawn frames and shows the rate with the memory in use. One hook after drawing ticks and
 * draws each installed counter, so the rate is that of drawn frames, not of updates.
 */
#include "engine/display/FPS.h"

#include "engine/core/Application.h"
#include "engine/core/EngineHooks.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {
std::vector<std::shared_ptr<FPS>>& installed() {
    static std::vector<std::shared_ptr<FPS>> list;
    return list;
}

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MB.
// A failed read gives 0.
double residentMegabytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
} // namespace

FPS::FPS(double x_, double y_, uint32_t color)
    : x(x_), y(y_), textColor(color), label_(std::make_shared<FlxText>(x_, y_, 0, "FPS: 0", 12)) {}

void FPS::tick(double now) {
    times_.push_back(now);
    // A frame exactly one second old is out: at 5.0 the time 4.0 goes and 4.01 stays.
    while (!times_.empty() && times_.front() <= now - 1.0)
        times_.pop_front();
    // Memory is read at most once a second; the negative start value forces a read on the first
    // tick.
    if (lastMemoryCheck_ < 0 || now - lastMemoryCheck_ >= 1.0) {
        lastMemoryCheck_ = now;
        memoryMB_ = residentMegabytes();
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "FPS: %d\nMemory: %.1f MB", currentFPS(), memoryMB_);
    label_->setText(buf);
}

void FPS::draw() {
    if (!visible) return;
    label_->x = x;
    label_->y = y;
    label_->color = textColor & 0xFFFFFF;
    label_->drawOn(nullptr);
}

void FPS::install(std::shared_ptr<FPS> counter) {
    static bool hooked = false;
    // The hook is added once and stays, even when every counter is uninstalled.
    if (!hooked) {
        hooked = true;
        talvi::engineHooks().postDraw.add(talvi::hookOrder::OVERLAYS, [] {
            auto* app = talvi::Application::current();
            double now = app ? app->clock().now() : 0;
            // Walks a copy, so the installed list can change during the loop.
            for (auto& c : std::vector<std::shared_ptr<FPS>>(installed())) {
                c->tick(now);
                c->draw();
            }
        });
    }
    if (counter && std::find(installed().begin(), installed().end(), counter) == installed().end())
        installed().push_back(std::move(counter));
}

void FPS::uninstall(const std::shared_ptr<FPS>& counter) {
    auto& l = installed();
    l.erase(std::remove(l.begin(), l.end(), counter), l.end());
}
