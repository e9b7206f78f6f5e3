#pragma once
#include "engine/core/FlxBasic.h"
#include "engine/core/FlxPoint.h"

// An object with a position, a size and simple motion (velocity, acceleration, drag).
class FlxObject : public FlxBasic {
    TALVI_REFLECT(FlxObject, FlxBasic)

  public:
    FlxObject(double x = 0, double y = 0, double width = 0, double height = 0);

    double x = 0, y = 0;
    double width = 0, height = 0;
    double angle = 0; // degrees, clockwise
    double angularVelocity = 0;
    FlxPoint velocity, acceleration, drag, maxVelocity{10000, 10000};
    FlxPoint scrollFactor{1, 1};
    FlxPoint last; // position before the last motion update
    bool moves = true;
    bool immovable = false;

    void update(double elapsed) override;

    virtual void setPosition(double nx = 0, double ny = 0) {
        x = nx;
        y = ny;
    }
    void setSize(double w, double h) {
        width = w;
        height = h;
    }
    FlxPoint getMidpoint() const { return {x + width * 0.5, y + height * 0.5}; }
    FlxRect getHitbox() const { return {x, y, width, height}; }
    // World-space overlap of the hitboxes.
    bool overlapsObject(const FlxObject& o) const { return getHitbox().overlaps(o.getHitbox()); }

  protected:
    void updateMotion(double elapsed);
};
