#pragma once
#include "engine/dyn/Dynamic.h"

struct lua_State;

// Conversion between Lua values and Dynamic.
//
// Lua to game: a number that is whole and from -1 to 255 becomes an Int, any other number a Float; a
// table whose keys are all whole numbers from 1 up, densely enough (largest key <= 2 x count + 16),
// becomes a list with null in the gaps, any other table a record keyed by the text forms of its keys;
// functions, userdata, threads, tables met again on their own path and tables nested deeper than
// kMaxDepth become null with the trace line "return value not supported".
// Game to Lua: lists become tables keyed 1..n, records tables by name; references, functions and
// cyclic or too deep lists become nil with a trace line. Every value takes exactly one slot.
namespace talvi::lua {

constexpr int kMaxDepth = 128;

// Pushes exactly one value. May raise a Lua memory error: call it under a protected call.
void push(lua_State* L, const Dynamic& value);
// Reads the value at `index` without changing the stack.
Dynamic read(lua_State* L, int index);
// True for nil, booleans, numbers, strings and tables.
bool hasGameForm(lua_State* L, int index);

} // namespace talvi::lua
