#pragma once
#include "engine/dyn/Dynamic.h"

#include <string>
#include <vector>

namespace options {

class BaseOptionsMenu;

// One entry of a settings page as data; a null field keeps the entry's own initial value.
struct OptionRow {
    const char* name;
    const char* description;
    const char* variable;
    const char* type;
    talvi::Dynamic defaultValue;
    std::vector<std::string> choices = {};
    talvi::Dynamic scrollSpeed = {};
    talvi::Dynamic minValue = {};
    talvi::Dynamic maxValue = {};
    talvi::Dynamic changeValue = {};
    talvi::Dynamic decimals = {};
    const char* displayFormat = nullptr;
    bool showBoyfriend = false;
    void (*onChange)(BaseOptionsMenu& page) = nullptr;
};

} // namespace options
