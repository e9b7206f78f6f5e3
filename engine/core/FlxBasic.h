#pragma once
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <vector>

class FlxCamera;

// The root of every engine object. Always held by std::shared_ptr. destroy() is idempotent and leaves
// a dead object that update and draw ignore.
class FlxBasic : public talvi::Reflectable {
    TALVI_REFLECT(FlxBasic)

  public:
    FlxBasic() = default;
    FlxBasic(const FlxBasic&) = delete;
    FlxBasic& operator=(const FlxBasic&) = delete;
    ~FlxBasic() override = default;

    int ID = -1;
    bool active = true;  // update() runs
    bool visible = true; // draw() runs
    bool alive = true;   // game-logic flag; kill() clears it
    bool exists = true;  // neither update nor draw when false

    // Cameras this object draws on; empty means the default cameras.
    std::vector<std::shared_ptr<FlxCamera>> cameras;
    std::shared_ptr<FlxCamera> getCamera() const { return cameras.empty() ? nullptr : cameras.front(); }
    void setCamera(std::shared_ptr<FlxCamera> c) { cameras = {std::move(c)}; }

    virtual void update(double elapsed);
    virtual void draw();
    virtual void destroy();
    virtual void kill();
    virtual void revive();

    bool isDestroyed() const { return destroyed_; }

    template <class T = FlxBasic> std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

  protected:
    bool destroyed_ = false;
};
