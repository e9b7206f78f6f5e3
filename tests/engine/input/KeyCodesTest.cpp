/*
 * Checks the numeric key codes, their names and the mapping from SDL keys to them. The first test
 * pins literal numbers, the second takes each listed code through its name and through a synthetic
 * SDL event and back, and the third feeds hand-picked pairs of keycode and scancode to
 * keyCodeFromSdl. No game or fixture is needed, since these are plain functions.
 */
#include "engine/input/FlxKey.h"

#include <gtest/gtest.h>

using namespace talvi;

TEST(KeyCodes, StoredCodesKeepTheirNumbers) {
    struct Case {
        int code;
        const char* name;
        int number;
    } cases[] = {
        {FlxKey::ANY, "ANY", -2},
        {FlxKey::NONE, "", -1},
        {FlxKey::BACKSPACE, "BACKSPACE", 8},
        {FlxKey::ENTER, "ENTER", 13},
        {FlxKey::ESCAPE, "ESCAPE", 27},
        {FlxKey::SPACE, "SPACE", 32},
        {FlxKey::LEFT, "LEFT", 37},
        {FlxKey::UP, "UP", 38},
        {FlxKey::RIGHT, "RIGHT", 39},
        {FlxKey::DOWN, "DOWN", 40},
        {FlxKey::ZERO, "ZERO", 48},
        {FlxKey::SEVEN, "SEVEN", 55},
        {FlxKey::A, "A", 65},
        {FlxKey::W, "W", 87},
        {FlxKey::Z, "Z", 90},
        {FlxKey::NUMPADZERO, "NUMPADZERO", 96},
        {FlxKey::NUMPADPLUS, "NUMPADPLUS", 107},
        {FlxKey::NUMPADMINUS, "NUMPADMINUS", 109},
        {FlxKey::NUMPADPERIOD, "NUMPADPERIOD", 110},
        {FlxKey::F1, "F1", 112},
        {FlxKey::F12, "F12", 123},
        {FlxKey::PLUS, "PLUS", 187},
        {FlxKey::MINUS, "MINUS", 189},
        {FlxKey::GRAVEACCENT, "GRAVEACCENT", 192},
        {FlxKey::QUOTE, "QUOTE", 222},
        {FlxKey::PRINTSCREEN, "PRINTSCREEN", 301},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, c.number) << c.name;
        EXPECT_EQ(FlxKey::toString(c.code), c.name) << c.number;
    }
    // 108 sits in the gap between NUMPADPLUS (107) and NUMPADMINUS (109). A code without a name
    // gives an empty string rather than an error, just as NONE does.
    for (int unnamed : {108, 1000, -5, 0, 303})
        EXPECT_EQ(FlxKey::toString(unnamed), "") << unnamed;
    // The name NONE is understood on the way in although toString gives "" for it. An unknown name
    // also yields -1, so a caller can't tell the two apart by the result.
    EXPECT_EQ(FlxKey::fromString("NONE"), -1);
    EXPECT_EQ(FlxKey::fromString("enter"), -1); // names are exact
    EXPECT_EQ(FlxKey::fromString("ANY"), -2);
}

TEST(KeyCodes, EveryNamedCodeRoundTripsThroughNameAndSdlEvent) {
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(FlxKey::all().empty());
    for (int code : FlxKey::all()) {
        std::string name = FlxKey::toString(code);
        // This also keeps NONE out of all(), because its name is empty.
        ASSERT_FALSE(name.empty()) << code;
        EXPECT_EQ(FlxKey::fromString(name), code) << name;
        SDL_Event e = makeKeyEvent(code, true);
        EXPECT_EQ(keyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode), code) << name;
    }
}

TEST(KeyCodes, SdlKeysMapByLayoutForCharactersAndByPositionForTheRest) {
    struct Case {
        // The keycode says what the key types and the scancode where it sits, so the cases set
        // them against each other. Both right-hand modifiers land on the same code as the plain
        // SHIFT and CONTROL.
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        {'q', SDL_SCANCODE_A, FlxKey::Q},   // another layout: the key that types q is Q
        {'&', SDL_SCANCODE_1, FlxKey::ONE}, // no code for the character: the position decides
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, FlxKey::SHIFT},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, FlxKey::CONTROL},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, FlxKey::ENTER},
        {'1', SDL_SCANCODE_KP_1, FlxKey::NUMPADONE}, // keypad keys keep their codes
        {'=', SDL_SCANCODE_EQUALS, FlxKey::PLUS},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, FlxKey::PRINTSCREEN},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, FlxKey::NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyCodeFromSdl(c.sym, c.scancode), c.code) << c.sym;
}
