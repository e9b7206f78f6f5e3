#pragma once
#include <SDL_events.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The game's keyboard key codes, the numbers stored in key bindings. Stable: never renumber.
struct FlxKey {
    enum Code : int {
        ANY = -2,
        NONE = -1,
        BACKSPACE = 8,
        TAB = 9,
        ENTER = 13,
        WINDOWS = 15,
        SHIFT = 16,
        CONTROL = 17,
        ALT = 18,
        BREAK = 19,
        CAPSLOCK = 20,
        ESCAPE = 27,
        SPACE = 32,
        PAGEUP = 33,
        PAGEDOWN = 34,
        END = 35,
        HOME = 36,
        LEFT = 37,
        UP = 38,
        RIGHT = 39,
        DOWN = 40,
        INSERT = 45,
        DELETE = 46,
        ZERO = 48,
        ONE,
        TWO,
        THREE,
        FOUR,
        FIVE,
        SIX,
        SEVEN,
        EIGHT,
        NINE,
        A = 65,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
        NUMPADZERO = 96,
        NUMPADONE,
        NUMPADTWO,
        NUMPADTHREE,
        NUMPADFOUR,
        NUMPADFIVE,
        NUMPADSIX,
        NUMPADSEVEN,
        NUMPADEIGHT,
        NUMPADNINE,
        NUMPADMULTIPLY = 106,
        NUMPADPLUS = 107,
        NUMPADMINUS = 109,
        NUMPADPERIOD = 110,
        NUMPADSLASH = 111,
        F1 = 112,
        F2,
        F3,
        F4,
        F5,
        F6,
        F7,
        F8,
        F9,
        F10,
        F11,
        F12,
        NUMLOCK = 144,
        SCROLL_LOCK = 145,
        SEMICOLON = 186,
        PLUS = 187,
        COMMA = 188,
        MINUS = 189,
        PERIOD = 190,
        SLASH = 191,
        GRAVEACCENT = 192,
        LBRACKET = 219,
        BACKSLASH = 220,
        RBRACKET = 221,
        QUOTE = 222,
        PRINTSCREEN = 301,
        MENU = 302,
    };

    // Upper-case name of a code ("ENTER", "NUMPADZERO"); "" for a code without a name (NONE included).
    static std::string toString(int code);
    // The code of an exact upper-case name ("NONE" gives -1); -1 for an unknown name.
    static int fromString(std::string_view name);
    // Every named code except ANY and NONE, ascending.
    static std::span<const int> all();

    // Codes run from -2 to MAX_CODE.
    static constexpr int MAX_CODE = 302;
};

namespace talvi {

// The key code of an SDL key event: the layout's key for letters, digits and symbols, else the
// physical key. FlxKey::NONE when the key has no code.
int keyCodeFromSdl(SDL_Keycode sym, SDL_Scancode scancode);
// A physical key that produces the code on a US layout (tests and injected input).
SDL_Scancode scancodeForKey(int code);
SDL_Keycode keycodeForKey(int code);

// A key event as SDL would deliver it, for FlxGame::injectEvent (timestamp in milliseconds).
SDL_Event makeKeyEvent(int code, bool down, uint32_t timestampMs = 0, bool repeat = false);
// A text-input event with UTF-8 text (at most 31 bytes).
SDL_Event makeTextEvent(std::string_view utf8, uint32_t timestampMs = 0);

} // namespace talvi
