#pragma once
#include "engine/dyn/TypeInfo.h"

#include <string>

// Short display names of keyboard keys, as the key-binding menu shows them.
class InputFormatter {
  public:
    // "---" for the empty slot (-1) and for codes the engine does not name.
    static std::string getKeyName(int key);

    static void registerType(talvi::TypeBuilder<InputFormatter>& type);
};
