/*
 * Provides double-precision value types for points and axis-aligned rectangles, with chainable
 * setters and exact field-by-field equality. A rectangle stores its origin and size, so its right
 * and bottom edges are computed on each call.
 */
#pragma once
#include "engine/dyn/TypeInfo.h"

#include <cmath>

// A mutable 2D point or vector (positions, scale, scroll factor, velocity).
struct FlxPoint {
    TALVI_REFLECT_STRUCT(FlxPoint)

    double x = 0, y = 0;
    FlxPoint() = default;
    FlxPoint(double x_, double y_) : x(x_), y(y_) {}
    // An omitted argument becomes zero instead of keeping the old value: set(5) on (1, 2) gives
    // (5, 0).
    FlxPoint& set(double x_ = 0, double y_ = 0) {
        x = x_;
        y = y_;
        return *this;
    }
    FlxPoint& add(double dx, double dy) {
        x += dx;
        y += dy;
        return *this;
    }
    double distanceTo(const FlxPoint& o) const { return std::hypot(o.x - x, o.y - y); }
    bool operator==(const FlxPoint&) const = default;
};

// An axis-aligned rectangle.
struct FlxRect {
    TALVI_REFLECT_STRUCT(FlxRect)

    double x = 0, y = 0, width = 0, height = 0;
    FlxRect() = default;
    FlxRect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
    FlxRect& set(double x_, double y_, double w, double h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
        return *this;
    }
    double left() const { return x; }
    double right() const { return x + width; }
    double top() const { return y; }
    double bottom() const { return y + height; }
    // Strict comparisons, so rectangles that only share an edge do not overlap.
    bool overlaps(const FlxRect& o) const {
        return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
    }
    // Inclusive on all four edges, unlike overlaps: a point at exactly x + width is inside.
    bool containsPoint(double px, double py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool operator==(const FlxRect&) const = default;
};
