/*
 * Translates between the game's key codes, their names and SDL's scancodes and keycodes, and
 * builds keyboard events from them. One table, kKeys, supplies the names, the code list and most
 * of the scancode lookup. keyCodeFromSdl is the way in from SDL; scancodeForKey and keycodeForKey
 * are the way back. makeKeyEvent fills an event from those two, so a code that has a row comes out
 * of keyCodeFromSdl unchanged.
 */
#include "engine/input/FlxKey.h"

#include <SDL_keyboard.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// One key code with its single name and the scancode used when an event is made for it. ANY and
// NONE have no row, as no physical key stands for them.
struct KeyRow {
    int code;
    const char* name;
    SDL_Scancode scancode;
};

// Both shift, control, alt and system keys share one code; the left one is the canonical scancode.
const KeyRow kKeys[] = {
    {FlxKey::BACKSPACE, "BACKSPACE", SDL_SCANCODE_BACKSPACE},
    {FlxKey::TAB, "TAB", SDL_SCANCODE_TAB},
    {FlxKey::ENTER, "ENTER", SDL_SCANCODE_RETURN},
    {FlxKey::WINDOWS, "WINDOWS", SDL_SCANCODE_LGUI},
    {FlxKey::SHIFT, "SHIFT", SDL_SCANCODE_LSHIFT},
    {FlxKey::CONTROL, "CONTROL", SDL_SCANCODE_LCTRL},
    {FlxKey::ALT, "ALT", SDL_SCANCODE_LALT},
    {FlxKey::BREAK, "BREAK", SDL_SCANCODE_PAUSE},
    {FlxKey::CAPSLOCK, "CAPSLOCK", SDL_SCANCODE_CAPSLOCK},
    {FlxKey::ESCAPE, "ESCAPE", SDL_SCANCODE_ESCAPE},
    {FlxKey::SPACE, "SPACE", SDL_SCANCODE_SPACE},
    {FlxKey::PAGEUP, "PAGEUP", SDL_SCANCODE_PAGEUP},
    {FlxKey::PAGEDOWN, "PAGEDOWN", SDL_SCANCODE_PAGEDOWN},
    {FlxKey::END, "END", SDL_SCANCODE_END},
    {FlxKey::HOME, "HOME", SDL_SCANCODE_HOME},
    {FlxKey::LEFT, "LEFT", SDL_SCANCODE_LEFT},
    {FlxKey::UP, "UP", SDL_SCANCODE_UP},
    {FlxKey::RIGHT, "RIGHT", SDL_SCANCODE_RIGHT},
    {FlxKey::DOWN, "DOWN", SDL_SCANCODE_DOWN},
    {FlxKey::INSERT, "INSERT", SDL_SCANCODE_INSERT},
    {FlxKey::DELETE, "DELETE", SDL_SCANCODE_DELETE},
    {FlxKey::ZERO, "ZERO", SDL_SCANCODE_0},
    {FlxKey::ONE, "ONE", SDL_SCANCODE_1},
    {FlxKey::TWO, "TWO", SDL_SCANCODE_2},
    {FlxKey::THREE, "THREE", SDL_SCANCODE_3},
    {FlxKey::FOUR, "FOUR", SDL_SCANCODE_4},
    {FlxKey::FIVE, "FIVE", SDL_SCANCODE_5},
    {FlxKey::SIX, "SIX", SDL_SCANCODE_6},
    {FlxKey::SEVEN, "SEVEN", SDL_SCANCODE_7},
    {FlxKey::EIGHT, "EIGHT", SDL_SCANCODE_8},
    {FlxKey::NINE, "NINE", SDL_SCANCODE_9},
    {FlxKey::A, "A", SDL_SCANCODE_A},
    {FlxKey::B, "B", SDL_SCANCODE_B},
    {FlxKey::C, "C", SDL_SCANCODE_C},
    {FlxKey::D, "D", SDL_SCANCODE_D},
    {FlxKey::E, "E", SDL_SCANCODE_E},
    {FlxKey::F, "F", SDL_SCANCODE_F},
    {FlxKey::G, "G", SDL_SCANCODE_G},
    {FlxKey::H, "H", SDL_SCANCODE_H},
    {FlxKey::I, "I", SDL_SCANCODE_I},
    {FlxKey::J, "J", SDL_SCANCODE_J},
    {FlxKey::K, "K", SDL_SCANCODE_K},
    {FlxKey::L, "L", SDL_SCANCODE_L},
    {FlxKey::M, "M", SDL_SCANCODE_M},
    {FlxKey::N, "N", SDL_SCANCODE_N},
    {FlxKey::O, "O", SDL_SCANCODE_O},
    {FlxKey::P, "P", SDL_SCANCODE_P},
    {FlxKey::Q, "Q", SDL_SCANCODE_Q},
    {FlxKey::R, "R", SDL_SCANCODE_R},
    {FlxKey::S, "S", SDL_SCANCODE_S},
    {FlxKey::T, "T", SDL_SCANCODE_T},
    {FlxKey::U, "U", SDL_SCANCODE_U},
    {FlxKey::V, "V", SDL_SCANCODE_V},
    {FlxKey::W, "W", SDL_SCANCODE_W},
    {FlxKey::X, "X", SDL_SCANCODE_X},
    {FlxKey::Y, "Y", SDL_SCANCODE_Y},
    {FlxKey::Z, "Z", SDL_SCANCODE_Z},
    {FlxKey::NUMPADZERO, "NUMPADZERO", SDL_SCANCODE_KP_0},
    {FlxKey::NUMPADONE, "NUMPADONE", SDL_SCANCODE_KP_1},
    {FlxKey::NUMPADTWO, "NUMPADTWO", SDL_SCANCODE_KP_2},
    {FlxKey::NUMPADTHREE, "NUMPADTHREE", SDL_SCANCODE_KP_3},
    {FlxKey::NUMPADFOUR, "NUMPADFOUR", SDL_SCANCODE_KP_4},
    {FlxKey::NUMPADFIVE, "NUMPADFIVE", SDL_SCANCODE_KP_5},
    {FlxKey::NUMPADSIX, "NUMPADSIX", SDL_SCANCODE_KP_6},
    {FlxKey::NUMPADSEVEN, "NUMPADSEVEN", SDL_SCANCODE_KP_7},
    {FlxKey::NUMPADEIGHT, "NUMPADEIGHT", SDL_SCANCODE_KP_8},
    {FlxKey::NUMPADNINE, "NUMPADNINE", SDL_SCANCODE_KP_9},
    {FlxKey::NUMPADMULTIPLY, "NUMPADMULTIPLY", SDL_SCANCODE_KP_MULTIPLY},
    {FlxKey::NUMPADPLUS, "NUMPADPLUS", SDL_SCANCODE_KP_PLUS},
    {FlxKey::NUMPADMINUS, "NUMPADMINUS", SDL_SCANCODE_KP_MINUS},
    {FlxKey::NUMPADPERIOD, "NUMPADPERIOD", SDL_SCANCODE_KP_PERIOD},
    {FlxKey::NUMPADSLASH, "NUMPADSLASH", SDL_SCANCODE_KP_DIVIDE},
    {FlxKey::F1, "F1", SDL_SCANCODE_F1},
    {FlxKey::F2, "F2", SDL_SCANCODE_F2},
    {FlxKey::F3, "F3", SDL_SCANCODE_F3},
    {FlxKey::F4, "F4", SDL_SCANCODE_F4},
    {FlxKey::F5, "F5", SDL_SCANCODE_F5},
    {FlxKey::F6, "F6", SDL_SCANCODE_F6},
    {FlxKey::F7, "F7", SDL_SCANCODE_F7},
    {FlxKey::F8, "F8", SDL_SCANCODE_F8},
    {FlxKey::F9, "F9", SDL_SCANCODE_F9},
    {FlxKey::F10, "F10", SDL_SCANCODE_F10},
    {FlxKey::F11, "F11", SDL_SCANCODE_F11},
    {FlxKey::F12, "F12", SDL_SCANCODE_F12},
    {FlxKey::NUMLOCK, "NUMLOCK", SDL_SCANCODE_NUMLOCKCLEAR},
    {FlxKey::SCROLL_LOCK, "SCROLL_LOCK", SDL_SCANCODE_SCROLLLOCK},
    {FlxKey::SEMICOLON, "SEMICOLON", SDL_SCANCODE_SEMICOLON},
    {FlxKey::PLUS, "PLUS", SDL_SCANCODE_EQUALS},
    {FlxKey::COMMA, "COMMA", SDL_SCANCODE_COMMA},
    {FlxKey::MINUS, "MINUS", SDL_SCANCODE_MINUS},
    {FlxKey::PERIOD, "PERIOD", SDL_SCANCODE_PERIOD},
    {FlxKey::SLASH, "SLASH", SDL_SCANCODE_SLASH},
    {FlxKey::GRAVEACCENT, "GRAVEACCENT", SDL_SCANCODE_GRAVE},
    {FlxKey::LBRACKET, "LBRACKET", SDL_SCANCODE_LEFTBRACKET},
    {FlxKey::BACKSLASH, "BACKSLASH", SDL_SCANCODE_BACKSLASH},
    {FlxKey::RBRACKET, "RBRACKET", SDL_SCANCODE_RIGHTBRACKET},
    {FlxKey::QUOTE, "QUOTE", SDL_SCANCODE_APOSTROPHE},
    {FlxKey::PRINTSCREEN, "PRINTSCREEN", SDL_SCANCODE_PRINTSCREEN},
    {FlxKey::MENU, "MENU", SDL_SCANCODE_APPLICATION},
};

// The pointer refers to the static table and stays valid; null means the code has no row, as with
// ANY and NONE.
const KeyRow* rowOf(int code) {
    for (const auto& r : kKeys)
        if (r.code == code) return &r;
    return nullptr;
}

// Scancode to key code by direct index. Several scancodes may give the same code, which the
// one-scancode rows of kKeys cannot express.
struct ScanTable {
    std::array<int, SDL_NUM_SCANCODES> codes;
    ScanTable() {
        // Must come before the rows are written: NONE is -1, so a zeroed array would report code 0
        // for keys that have no code.
        codes.fill(FlxKey::NONE);
        for (const auto& r : kKeys)
            codes[r.scancode] = r.code;
        // The second physical keys are added here and not as rows in kKeys, because all() copies
        // every row and would then list SHIFT and the others twice.
        codes[SDL_SCANCODE_RSHIFT] = FlxKey::SHIFT;
        codes[SDL_SCANCODE_RCTRL] = FlxKey::CONTROL;
        codes[SDL_SCANCODE_RALT] = FlxKey::ALT;
        codes[SDL_SCANCODE_RGUI] = FlxKey::WINDOWS;
        // Enter on the keypad has no code of its own and counts as ENTER.
        codes[SDL_SCANCODE_KP_ENTER] = FlxKey::ENTER;
    }
};

// Built on the first call, and later calls share the same table. The language makes that first
// construction thread-safe.
const ScanTable& scanTable() {
    static const ScanTable t;
    return t;
}

// Finds the code of the character a key types without modifiers, which is what an SDL keycode
// holds. That is why only lower-case letters are tested and '=' stands for PLUS.
int codeFromCharacter(SDL_Keycode sym) {
    // Relies on A to Z being consecutive in the enum, as ZERO to NINE are for the next line: 'c'
    // is 2 past 'a' and gives 65 + 2 = 67, FlxKey::C.
    if (sym >= 'a' && sym <= 'z') return FlxKey::A + int(sym - 'a');
    if (sym >= '0' && sym <= '9') return FlxKey::ZERO + int(sym - '0');
    switch (sym) {
    case ' ':
        return FlxKey::SPACE;
    case ';':
        return FlxKey::SEMICOLON;
    case '=':
        return FlxKey::PLUS;
    case ',':
        return FlxKey::COMMA;
    case '-':
        return FlxKey::MINUS;
    case '.':
        return FlxKey::PERIOD;
    case '/':
        return FlxKey::SLASH;
    case '`':
        return FlxKey::GRAVEACCENT;
    case '[':
        return FlxKey::LBRACKET;
    case '\\':
        return FlxKey::BACKSLASH;
    case ']':
        return FlxKey::RBRACKET;
    case '\'':
        return FlxKey::QUOTE;
    default:
        return FlxKey::NONE;
    }
}

} // namespace

// ANY is answered before the search because it has no row; fromString does the same in the other
// direction.
std::string FlxKey::toString(int code) {
    if (code == ANY) return "ANY";
    const KeyRow* r = rowOf(code);
    return r ? r->name : "";
}

// The match is case-sensitive. "NONE" is not in the table and reaches the final return like an
// unknown name, so the two cannot be told apart by the result.
int FlxKey::fromString(std::string_view name) {
    if (name == "ANY") return ANY;
    for (const auto& r : kKeys)
        if (name == r.name) return r.code;
    return NONE;
}

// Built once on the first call. The span points into that static vector, so callers may keep it.
std::span<const int> FlxKey::all() {
    static const std::vector<int> codes = [] {
        std::vector<int> v;
        for (const auto& r : kKeys)
            v.push_back(r.code);
        // Keeps the promised ascending order independent of how the rows of kKeys are arranged.
        std::sort(v.begin(), v.end());
        return v;
    }();
    return codes;
}

namespace talvi {

// Tries the keypad, then the typed character, then the physical position. On a French layout the
// key at the US Q position types 'a' and gives A; the key at the US 1 position types '&', which
// has no code, so its position gives ONE.
int keyCodeFromSdl(SDL_Keycode sym, SDL_Scancode scancode) {
    // Keypad keys keep their own codes whatever they type.
    if (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD) {
        int c = scanTable().codes[scancode];
        if (c != FlxKey::NONE) return c;
    }
    // SDL sets this bit in keycodes that stand for no character, such as the arrows and F1, so
    // those go straight to the scancode. Enter and Tab lack the bit but find no match in
    // codeFromCharacter, and end up there too.
    if (!(sym & SDLK_SCANCODE_MASK)) {
        int c = codeFromCharacter(sym);
        if (c != FlxKey::NONE) return c;
    }
    // The scancode indexes the array directly, so values outside it must be kept out.
    if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) return scanTable().codes[scancode];
    return FlxKey::NONE;
}

// Where several keys share a code this gives the one in kKeys: the left shift for SHIFT, the main
// Enter key for ENTER.
SDL_Scancode scancodeForKey(int code) {
    const KeyRow* r = rowOf(code);
    return r ? r->scancode : SDL_SCANCODE_UNKNOWN;
}

// The reverse of codeFromCharacter, with keys that type no character handled at the end: 67 gives
// 'c', and LEFT gives a keycode made from its scancode. The characters must match those in
// codeFromCharacter, or an injected key would be read back as a different code.
SDL_Keycode keycodeForKey(int code) {
    if (code >= FlxKey::A && code <= FlxKey::Z) return SDL_Keycode('a' + (code - FlxKey::A));
    if (code >= FlxKey::ZERO && code <= FlxKey::NINE) return SDL_Keycode('0' + (code - FlxKey::ZERO));
    SDL_Scancode sc = scancodeForKey(code);
    switch (code) {
    case FlxKey::SPACE:
        return ' ';
    case FlxKey::SEMICOLON:
        return ';';
    case FlxKey::PLUS:
        return '=';
    case FlxKey::COMMA:
        return ',';
    case FlxKey::MINUS:
        return '-';
    case FlxKey::PERIOD:
        return '.';
    case FlxKey::SLASH:
        return '/';
    case FlxKey::GRAVEACCENT:
        return '`';
    case FlxKey::LBRACKET:
        return '[';
    case FlxKey::BACKSLASH:
        return '\\';
    case FlxKey::RBRACKET:
        return ']';
    case FlxKey::QUOTE:
        return '\'';
    // SDL defines the keycodes of this and the next three keys as control characters, so the
    // scancode conversion in the default case would give other values.
    case FlxKey::ENTER:
        return SDLK_RETURN;
    case FlxKey::ESCAPE:
        return SDLK_ESCAPE;
    case FlxKey::BACKSPACE:
        return SDLK_BACKSPACE;
    case FlxKey::TAB:
        return SDLK_TAB;
    default:
        // Without the test, a code that has no row would turn into scancode 0 with the mask bit
        // set, which is not SDLK_UNKNOWN.
        return sc == SDL_SCANCODE_UNKNOWN ? SDLK_UNKNOWN : SDL_SCANCODE_TO_KEYCODE(sc);
    }
}

// The event starts zeroed, so its modifier field stays empty even when the code is SHIFT or
// CONTROL. A code without a row gives an event with an unknown scancode and keycode.
SDL_Event makeKeyEvent(int code, bool down, uint32_t timestampMs, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = timestampMs;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancodeForKey(code);
    e.key.keysym.sym = keycodeForKey(code);
    return e;
}

SDL_Event makeTextEvent(std::string_view utf8, uint32_t timestampMs) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.timestamp = timestampMs;
    // The event holds its text in a fixed array, and one byte is kept for the terminator: 40 bytes
    // of input are cut to 31.
    size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
    std::memcpy(e.text.text, utf8.data(), n);
    e.text.text[n] = '\0';
    return e;
}

} // namespace talvi
