/*
 * Ties each of the 28 action members of Controls to its action name and its member name in one
 * table. The Controls constructor walks the table to create and add the actions, readProperty
 * picks an entry by position, and Controls::registerType exposes each member under its fieldName.
 */
#pragma once
// The action fields of Controls in declaration order, shared by the bindings and by-name access.
#include "controls/Controls.h"

#include <array>

namespace talvi::controls {

using Action = Controls::Action;

// Fields in declaration order with their action names.
struct Field {
    // A pointer to member, so one table serves every Controls object through this->*field.
    Action Controls::*field;
    const char* name;      // the action's name
    const char* fieldName; // the member's name, for by-name access
};
// Entry i must be the action behind entry i of the property names in Controls.cpp: entry 4,
// _ui_upP, answers UI_UP_P. Reordering one table alone would make readProperty check the wrong
// action.
inline const std::array<Field, 28> fields = {{
    {&Controls::_ui_up, "ui_up", "_ui_up"},
    {&Controls::_ui_left, "ui_left", "_ui_left"},
    {&Controls::_ui_right, "ui_right", "_ui_right"},
    {&Controls::_ui_down, "ui_down", "_ui_down"},
    {&Controls::_ui_upP, "ui_up-press", "_ui_upP"},
    {&Controls::_ui_leftP, "ui_left-press", "_ui_leftP"},
    {&Controls::_ui_rightP, "ui_right-press", "_ui_rightP"},
    {&Controls::_ui_downP, "ui_down-press", "_ui_downP"},
    {&Controls::_ui_upR, "ui_up-release", "_ui_upR"},
    {&Controls::_ui_leftR, "ui_left-release", "_ui_leftR"},
    {&Controls::_ui_rightR, "ui_right-release", "_ui_rightR"},
    {&Controls::_ui_downR, "ui_down-release", "_ui_downR"},
    {&Controls::_note_up, "note_up", "_note_up"},
    {&Controls::_note_left, "note_left", "_note_left"},
    {&Controls::_note_right, "note_right", "_note_right"},
    {&Controls::_note_down, "note_down", "_note_down"},
    {&Controls::_note_upP, "note_up-press", "_note_upP"},
    {&Controls::_note_leftP, "note_left-press", "_note_leftP"},
    {&Controls::_note_rightP, "note_right-press", "_note_rightP"},
    {&Controls::_note_downP, "note_down-press", "_note_downP"},
    {&Controls::_note_upR, "note_up-release", "_note_upR"},
    {&Controls::_note_leftR, "note_left-release", "_note_leftR"},
    {&Controls::_note_rightR, "note_right-release", "_note_rightR"},
    {&Controls::_note_downR, "note_down-release", "_note_downR"},
    {&Controls::_accept, "accept", "_accept"},
    {&Controls::_back, "back", "_back"},
    {&Controls::_pause, "pause", "_pause"},
    {&Controls::_reset, "reset", "_reset"},
}};

} // namespace talvi::controls
