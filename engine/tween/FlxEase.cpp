/*
 * Maps linear progress to eased progress with stateless functions, and links those functions to
 * their names. In most families the In form starts slowly, the Out form is its mirror image 1 -
 * in(1 - t), and the InOut form joins a half-size copy of each at t = 0.5. A constant table at the
 * end pairs each curve with its name, and both lookups scan it in order, one by text and the other
 * by function address.
 */
#include "engine/tween/FlxEase.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace {

constexpr double PI = std::numbers::pi;
// Half of pi, not twice pi.
constexpr double PI2 = std::numbers::pi / 2;
// Angular speed of a sine with period 0.45, used by elasticInOut alone; the other two elastic
// curves have period 0.4.
constexpr double EL = 2 * std::numbers::pi / 0.45;
// B1, B2 and B4 are the times where one bounce arc hands over to the next; B3, B5 and B6 are the
// centres of the second, third and fourth arcs.
constexpr double B1 = 1 / 2.75, B2 = 2 / 2.75, B3 = 1.5 / 2.75, B4 = 2.5 / 2.75, B5 = 2.25 / 2.75,
                 B6 = 2.625 / 2.75;
constexpr double ELASTIC_AMPLITUDE = 1, ELASTIC_PERIOD = 0.4;
constexpr double BACK = 1.70158;

} // namespace

double FlxEase::linear(double t) {
    return t;
}

double FlxEase::quadIn(double t) {
    return t * t;
}
double FlxEase::quadOut(double t) {
    return -t * (t - 2);
}
double FlxEase::quadInOut(double t) {
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
    return t <= .5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2;
}

double FlxEase::cubeIn(double t) {
    return t * t * t;
}
double FlxEase::cubeOut(double t) {
    double u = t - 1;
    return 1 + u * u * u;
}
double FlxEase::cubeInOut(double t) {
    if (t <= .5) return t * t * t * 4;
    double u = t - 1;
    return 1 + u * u * u * 4;
}

double FlxEase::quartIn(double t) {
    return t * t * t * t;
}
double FlxEase::quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}
double FlxEase::quartInOut(double t) {
    if (t <= .5) return t * t * t * t * 8;
    // Maps the second half to -1..0: t = 0.75 gives u = -0.5 and a result of 0.96875.
    double u = t * 2 - 2;
    return (1 - u * u * u * u) / 2 + .5;
}

double FlxEase::quintIn(double t) {
    return t * t * t * t * t;
}
double FlxEase::quintOut(double t) {
    double u = t - 1;
    return u * u * u * u * u + 1;
}
double FlxEase::quintInOut(double t) {
    double u = t * 2;
    if (u < 1) return u * u * u * u * u / 2;
    // Shifts 1..2 to -1..0, so the odd power is negative and climbs to 0: t = 0.75 gives u = -0.5
    // and 0.984375.
    u -= 2;
    return (u * u * u * u * u + 2) / 2;
}

double FlxEase::sineIn(double t) {
    // The cosine of the rounded PI2 is a tiny non-zero number, so the end is pinned to give
    // exactly 1.
    return t >= 1 ? 1 : -std::cos(PI2 * t) + 1;
}
double FlxEase::sineOut(double t) {
    return std::sin(PI2 * t);
}
double FlxEase::sineInOut(double t) {
    return -std::cos(PI * t) / 2 + .5;
}

double FlxEase::bounceIn(double t) {
    return 1 - bounceOut(1 - t);
}
double FlxEase::bounceOut(double t) {
    // 7.5625 is 2.75 squared, so this arc reaches exactly 1 at B1. The later arcs dip to 0.75,
    // 0.9375 and 0.984375 at their centres and return to 1 at their edges, which keeps the curve
    // continuous.
    if (t < B1) return 7.5625 * t * t;
    if (t < B2) return 7.5625 * (t - B3) * (t - B3) + .75;
    if (t < B4) return 7.5625 * (t - B5) * (t - B5) + .9375;
    return 7.5625 * (t - B6) * (t - B6) + .984375;
}
double FlxEase::bounceInOut(double t) {
    // The first half plays bounceIn at double speed and half height, the second bounceOut: t = 0.5
    // gives (1 + bounceOut(0)) / 2 = 0.5.
    return t < .5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
}

// The circular curves need t within 0 to 1; at t = 1.1 the root's argument here is negative and
// the result is NaN.
double FlxEase::circIn(double t) {
    return -(std::sqrt(1 - t * t) - 1);
}
double FlxEase::circOut(double t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
double FlxEase::circInOut(double t) {
    if (t <= .5) return (std::sqrt(1 - t * t * 4) - 1) / -2;
    double u = t * 2 - 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

// The exponential curves never quite reach their ends, so the ends are pinned.
double FlxEase::expoIn(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Just above t = 0 this is about 0.00098 (2 to the power -10), the small step that the pinned
    // start hides.
    return std::pow(2, 10 * (t - 1));
}
double FlxEase::expoOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -std::pow(2, -10 * t) + 1;
}
double FlxEase::expoInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < .5 ? std::pow(2, 10 * (t * 2 - 1)) / 2 : (-std::pow(2, -10 * (t * 2 - 1)) + 2) / 2;
}

double FlxEase::backIn(double t) {
    // Goes below 0 before rising: t = 0.5 gives about -0.088.
    return t * t * ((BACK + 1) * t - BACK);
}
double FlxEase::backOut(double t) {
    double u = t - 1;
    return 1 + u * u * ((BACK + 1) * u + BACK);
}
double FlxEase::backInOut(double t) {
    // The larger constant deepens the dip, since each half is scaled by 0.5: t = 0.25 gives about
    // -0.1.
    constexpr double S = BACK * 1.525;
    double u = t * 2;
    if (u < 1) return u * u * ((S + 1) * u - S) / 2;
    u -= 2;
    return (u * u * ((S + 1) * u + S) + 2) / 2;
}

double FlxEase::elasticIn(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double u = t - 1;
    // With amplitude 1 the arcsine is pi / 2, so the phase shift is a quarter period, 0.1. At u =
    // 0 the sine is then -1 and the curve arrives at 1.
    return -(ELASTIC_AMPLITUDE * std::pow(2, 10 * u) *
             std::sin((u - (ELASTIC_PERIOD / (2 * PI) * std::asin(1 / ELASTIC_AMPLITUDE))) * (2 * PI) /
                      ELASTIC_PERIOD));
}
double FlxEase::elasticOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return ELASTIC_AMPLITUDE * std::pow(2, -10 * t) *
               std::sin((t - (ELASTIC_PERIOD / (2 * PI) * std::asin(1 / ELASTIC_AMPLITUDE))) * (2 * PI) /
                        ELASTIC_PERIOD) +
           1;
}
double FlxEase::elasticInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5) {
        double u = 2 * t - 1;
        // The shift 0.45 / 4 is a quarter period here too, so at u = 0 both branches give 0.5 and
        // meet.
        return -0.5 * (std::pow(2, 10 * u) * std::sin((u - (0.45 / 4)) * EL));
    }
    double u = 2 * t - 1;
    return std::pow(2, -10 * u) * std::sin((u - (0.45 / 4)) * EL) * 0.5 + 1;
}

double FlxEase::smoothStepInOut(double t) {
    return t * t * (t * -2 + 3);
}
double FlxEase::smoothStepIn(double t) {
    // Stretches the first half of the S-curve over the whole range: t = 1 gives 2 * 0.5 = 1. The
    // Out form does the same with the second half, minus 1.
    return 2 * smoothStepInOut(t / 2);
}
double FlxEase::smoothStepOut(double t) {
    return 2 * smoothStepInOut(t / 2 + 0.5) - 1;
}

double FlxEase::smootherStepInOut(double t) {
    // Slope and curvature are both zero at 0 and 1, where the cubic smooth step has only zero
    // slope.
    return t * t * t * (t * (t * 6 - 15) + 10);
}
double FlxEase::smootherStepIn(double t) {
    return 2 * smootherStepInOut(t / 2);
}
double FlxEase::smootherStepOut(double t) {
    return 2 * smootherStepInOut(t / 2 + 0.5) - 1;
}

namespace {

struct Named {
    std::string_view name;
    EaseFunction fn;
};

// The count must equal the number of rows; a spare row would hold an empty name and a null
// function.
constexpr std::array<Named, 37> EASES{{
    {"linear", &FlxEase::linear},
    {"quadIn", &FlxEase::quadIn},
    {"quadOut", &FlxEase::quadOut},
    {"quadInOut", &FlxEase::quadInOut},
    {"cubeIn", &FlxEase::cubeIn},
    {"cubeOut", &FlxEase::cubeOut},
    {"cubeInOut", &FlxEase::cubeInOut},
    {"quartIn", &FlxEase::quartIn},
    {"quartOut", &FlxEase::quartOut},
    {"quartInOut", &FlxEase::quartInOut},
    {"quintIn", &FlxEase::quintIn},
    {"quintOut", &FlxEase::quintOut},
    {"quintInOut", &FlxEase::quintInOut},
    {"sineIn", &FlxEase::sineIn},
    {"sineOut", &FlxEase::sineOut},
    {"sineInOut", &FlxEase::sineInOut},
    {"bounceIn", &FlxEase::bounceIn},
    {"bounceOut", &FlxEase::bounceOut},
    {"bounceInOut", &FlxEase::bounceInOut},
    {"circIn", &FlxEase::circIn},
    {"circOut", &FlxEase::circOut},
    {"circInOut", &FlxEase::circInOut},
    {"expoIn", &FlxEase::expoIn},
    {"expoOut", &FlxEase::expoOut},
    {"expoInOut", &FlxEase::expoInOut},
    {"backIn", &FlxEase::backIn},
    {"backOut", &FlxEase::backOut},
    {"backInOut", &FlxEase::backInOut},
    {"elasticIn", &FlxEase::elasticIn},
    {"elasticOut", &FlxEase::elasticOut},
    {"elasticInOut", &FlxEase::elasticInOut},
    {"smoothStepIn", &FlxEase::smoothStepIn},
    {"smoothStepOut", &FlxEase::smoothStepOut},
    {"smoothStepInOut", &FlxEase::smoothStepInOut},
    {"smootherStepIn", &FlxEase::smootherStepIn},
    {"smootherStepOut", &FlxEase::smootherStepOut},
    {"smootherStepInOut", &FlxEase::smootherStepInOut},
}};

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// Trims by narrowing the view, so nothing is copied. A name of blanks alone ends up empty and
// matches no row.
EaseFunction FlxEase::byName(std::string_view name) {
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    for (const auto& e : EASES) {
        // Equal lengths make the shared index below valid for both strings.
        if (e.name.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(e.name[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return e.fn;
    }
    return nullptr;
}

// Compares addresses, so a null or foreign function gives an empty view. A view that is found
// points at a string literal and stays valid for the whole run.
std::string_view FlxEase::nameOf(EaseFunction ease) {
    for (const auto& e : EASES)
        if (e.fn == ease) return e.name;
    return {};
}
