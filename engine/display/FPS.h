#pragma once
#include "engine/display/FlxText.h"

#include <deque>
#include <memory>
#include <string>

// The frame-rate counter shown above the game: frames drawn in the last second and the memory in use.
// Once installed it counts and draws after every camera, in game-screen pixels.
class FPS {
  public:
    FPS(double x = 10, double y = 3, uint32_t color = 0xFFFFFF);

    double x, y;
    uint32_t textColor;
    bool visible = true;

    int currentFPS() const { return int(times_.size()); }
    const std::string& text() const { return label_->text(); }

    // One drawn frame at this clock time (seconds).
    void tick(double now);
    void draw();

    // Draws the counter from now on (engineHooks().postDraw, order 100).
    static void install(std::shared_ptr<FPS> counter);
    static void uninstall(const std::shared_ptr<FPS>& counter);

  private:
    std::deque<double> times_;
    double lastMemoryCheck_ = -1;
    double memoryMB_ = 0;
    std::shared_ptr<FlxText> label_;
};
