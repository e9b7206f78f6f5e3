/*
 * Advances an object's position and angle by one time step. update() stores the old position in
 * last, then calls updateMotion unless moves is off. The file-local helper works out the velocity
 * at the end of the step for one axis, and updateMotion applies that change in two halves around
 * the move.
 */
#include "engine/core/FlxObject.h"

#include <algorithm>
#include <cmath>

FlxObject::FlxObject(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

void FlxObject::update(double elapsed) {
    // Stored even when moves is off, so last also follows positions set by hand.
    last.set(x, y);
    if (moves) updateMotion(elapsed);
}

namespace {
// Velocity after acceleration, or drag when there is no acceleration, clamped to the maximum.
double computeVelocity(double v, double accel, double drag, double max, double elapsed) {
    // Drag has no effect while there is acceleration.
    if (accel != 0)
        v += accel * elapsed;
    else if (drag != 0) {
        double d = drag * elapsed;
        // Drag stops at zero instead of reversing: with d = 10, a speed of 50 becomes 40, -50
        // becomes -40, and 5 becomes 0.
        if (v - d > 0)
            v -= d;
        else if (v + d < 0)
            v += d;
        else
            v = 0;
    }
    // A maximum of 0 means no limit.
    if (v != 0 && max != 0) v = std::clamp(v, -max, max);
    return v;
}
} // namespace

void FlxObject::updateMotion(double elapsed) {
    // Half the velocity change before moving and half after keeps the motion framerate-independent.
    double dv = (computeVelocity(angularVelocity, 0, 0, 10000, elapsed) - angularVelocity) / 2;
    // No acceleration or drag is passed for spin, so dv is 0 unless the speed exceeds 10000.
    angularVelocity += dv;
    angle += angularVelocity * elapsed;
    angularVelocity += dv;

    // From rest with acceleration 100 over 0.1 s, dv is 5: x moves 0.5 and the velocity ends at
    // 10.
    dv = (computeVelocity(velocity.x, acceleration.x, drag.x, maxVelocity.x, elapsed) - velocity.x) / 2;
    velocity.x += dv;
    double dx = velocity.x * elapsed;
    velocity.x += dv;
    x += dx;

    dv = (computeVelocity(velocity.y, acceleration.y, drag.y, maxVelocity.y, elapsed) - velocity.y) / 2;
    velocity.y += dv;
    double dy = velocity.y * elapsed;
    velocity.y += dv;
    y += dy;
}

void FlxObject::registerType(talvi::TypeBuilder<FlxObject>& t) {
    t.name("flixel.FlxObject")
        .flags(talvi::TypeObject)
        .field("x", &FlxObject::x)
        .field("y", &FlxObject::y)
        .field("width", &FlxObject::width)
        .field("height", &FlxObject::height)
        .field("angle", &FlxObject::angle)
        .field("angularVelocity", &FlxObject::angularVelocity)
        .field("velocity", &FlxObject::velocity)
        .field("acceleration", &FlxObject::acceleration)
        .field("drag", &FlxObject::drag)
        .field("maxVelocity", &FlxObject::maxVelocity)
        .field("scrollFactor", &FlxObject::scrollFactor)
        .field("moves", &FlxObject::moves)
        .field("immovable", &FlxObject::immovable)
        .method("setPosition", &FlxObject::setPosition)
        .method("setSize", &FlxObject::setSize);
}
