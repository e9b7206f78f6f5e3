#pragma once
#include <string_view>

// A curve over the unit interval: 0 maps to 0 and 1 to 1; values between may overshoot.
using EaseFunction = double (*)(double t);

// Penner's easing curves under the names the game asks for.
class FlxEase {
  public:
    static double linear(double t);

    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);
    static double smoothStepIn(double t);
    static double smoothStepOut(double t);
    static double smoothStepInOut(double t);
    static double smootherStepIn(double t);
    static double smootherStepOut(double t);
    static double smootherStepInOut(double t);

    // The curve of a name such as "quadInOut"; case and surrounding blanks do not matter.
    // Null when no curve has that name.
    static EaseFunction byName(std::string_view name);
    // The registered name of a curve ("linear", "quadInOut", ...); empty for an unknown function.
    static std::string_view nameOf(EaseFunction ease);
};
