/*
 * Translates gamepad input ids to text names and back by scanning one static table, so a name
 * produced by toString leads back to the same id as long as each id and name has a single row.
 */
#include "engine/input/FlxGamepadInputID.h"

namespace {
struct Row {
    int id;
    const char* name;
};
// An id added to the enum has no name in either direction until it gets a row here. NONE has no
// row, yet fromString("NONE") still gives NONE, through the not-found return.
const Row kNames[] = {
    {FlxGamepadInputID::ANY, "ANY"},
    {FlxGamepadInputID::A, "A"},
    {FlxGamepadInputID::B, "B"},
    {FlxGamepadInputID::X, "X"},
    {FlxGamepadInputID::Y, "Y"},
    {FlxGamepadInputID::LEFT_SHOULDER, "LEFT_SHOULDER"},
    {FlxGamepadInputID::RIGHT_SHOULDER, "RIGHT_SHOULDER"},
    {FlxGamepadInputID::BACK, "BACK"},
    {FlxGamepadInputID::START, "START"},
    {FlxGamepadInputID::LEFT_STICK_CLICK, "LEFT_STICK_CLICK"},
    {FlxGamepadInputID::RIGHT_STICK_CLICK, "RIGHT_STICK_CLICK"},
    {FlxGamepadInputID::GUIDE, "GUIDE"},
    {FlxGamepadInputID::DPAD_UP, "DPAD_UP"},
    {FlxGamepadInputID::DPAD_DOWN, "DPAD_DOWN"},
    {FlxGamepadInputID::DPAD_LEFT, "DPAD_LEFT"},
    {FlxGamepadInputID::DPAD_RIGHT, "DPAD_RIGHT"},
    {FlxGamepadInputID::LEFT_TRIGGER_BUTTON, "LEFT_TRIGGER_BUTTON"},
    {FlxGamepadInputID::RIGHT_TRIGGER_BUTTON, "RIGHT_TRIGGER_BUTTON"},
    {FlxGamepadInputID::EXTRA_0, "EXTRA_0"},
    {FlxGamepadInputID::EXTRA_1, "EXTRA_1"},
    {FlxGamepadInputID::EXTRA_2, "EXTRA_2"},
    {FlxGamepadInputID::EXTRA_3, "EXTRA_3"},
    {FlxGamepadInputID::EXTRA_4, "EXTRA_4"},
    {FlxGamepadInputID::TOUCHPAD_CLICK, "TOUCHPAD_CLICK"},
    {FlxGamepadInputID::LEFT_ANALOG_STICK, "LEFT_ANALOG_STICK"},
    {FlxGamepadInputID::RIGHT_ANALOG_STICK, "RIGHT_ANALOG_STICK"},
    {FlxGamepadInputID::LEFT_TRIGGER, "LEFT_TRIGGER"},
    {FlxGamepadInputID::RIGHT_TRIGGER, "RIGHT_TRIGGER"},
    {FlxGamepadInputID::LEFT_STICK_DIGITAL_UP, "LEFT_STICK_DIGITAL_UP"},
    {FlxGamepadInputID::LEFT_STICK_DIGITAL_RIGHT, "LEFT_STICK_DIGITAL_RIGHT"},
    {FlxGamepadInputID::LEFT_STICK_DIGITAL_DOWN, "LEFT_STICK_DIGITAL_DOWN"},
    {FlxGamepadInputID::LEFT_STICK_DIGITAL_LEFT, "LEFT_STICK_DIGITAL_LEFT"},
    {FlxGamepadInputID::RIGHT_STICK_DIGITAL_UP, "RIGHT_STICK_DIGITAL_UP"},
    {FlxGamepadInputID::RIGHT_STICK_DIGITAL_RIGHT, "RIGHT_STICK_DIGITAL_RIGHT"},
    {FlxGamepadInputID::RIGHT_STICK_DIGITAL_DOWN, "RIGHT_STICK_DIGITAL_DOWN"},
    {FlxGamepadInputID::RIGHT_STICK_DIGITAL_LEFT, "RIGHT_STICK_DIGITAL_LEFT"},
};
} // namespace

// Gaps in the numbering are harmless because the rows are searched, not indexed: 11 gives
// "DPAD_UP", while 23, between TOUCHPAD_CLICK and LEFT_ANALOG_STICK, matches nothing.
std::string FlxGamepadInputID::toString(int id) {
    for (const auto& r : kNames)
        if (r.id == id) return r.name;
    return "";
}

// The comparison is case-sensitive and covers the whole text, so "DPAD_UP" gives 11 but "dpad_up"
// gives NONE.
int FlxGamepadInputID::fromString(std::string_view name) {
    for (const auto& r : kNames)
        if (name == r.name) return r.id;
    return NONE;
}
