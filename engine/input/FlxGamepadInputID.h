#pragma once
#include <string>
#include <string_view>

// The game's gamepad button ids (bindings store these). Stable: never renumber.
struct FlxGamepadInputID {
    enum Value : int {
        ANY = -2,
        NONE = -1,
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        LEFT_SHOULDER = 4,
        RIGHT_SHOULDER = 5,
        BACK = 6,
        START = 7,
        LEFT_STICK_CLICK = 8,
        RIGHT_STICK_CLICK = 9,
        GUIDE = 10,
        DPAD_UP = 11,
        DPAD_DOWN = 12,
        DPAD_LEFT = 13,
        DPAD_RIGHT = 14,
        LEFT_TRIGGER_BUTTON = 15, // trigger pulled past the digital threshold
        RIGHT_TRIGGER_BUTTON = 16,
        EXTRA_0 = 17, // share / capture / microphone button
        EXTRA_1 = 18, // paddles
        EXTRA_2 = 19,
        EXTRA_3 = 20,
        EXTRA_4 = 21,
        TOUCHPAD_CLICK = 22,
        // Analog inputs (not buttons).
        LEFT_ANALOG_STICK = 30,
        RIGHT_ANALOG_STICK = 31,
        LEFT_TRIGGER = 32,
        RIGHT_TRIGGER = 33,
        // A stick pushed past the digital threshold in one direction.
        LEFT_STICK_DIGITAL_UP = 34,
        LEFT_STICK_DIGITAL_RIGHT = 35,
        LEFT_STICK_DIGITAL_DOWN = 36,
        LEFT_STICK_DIGITAL_LEFT = 37,
        RIGHT_STICK_DIGITAL_UP = 38,
        RIGHT_STICK_DIGITAL_RIGHT = 39,
        RIGHT_STICK_DIGITAL_DOWN = 40,
        RIGHT_STICK_DIGITAL_LEFT = 41,
    };
    static constexpr int MAX_ID = 41;

    // "DPAD_UP"; "" for an id without a name.
    static std::string toString(int id);
    // The id of an exact name; NONE when unknown.
    static int fromString(std::string_view name);
};
