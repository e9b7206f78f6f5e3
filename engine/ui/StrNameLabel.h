#pragma once
#include <string>

// An entry of a list widget: the id and the text shown.
struct StrNameLabel {
    std::string name, label;
};
