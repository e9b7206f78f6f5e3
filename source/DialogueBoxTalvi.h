#pragma once
#include "engine/dyn/Dynamic.h"

#include <string>

// The JSON dialogue box. So far only its file reader, which set-up uses; the box comes with the
// dialogue work.
class DialogueBoxTalvi {
  public:
    // The parsed dialogue file (a record with its "dialogue" list); null with a trace when the file
    // cannot be read or is not a record.
    static talvi::Dynamic parseDialogue(const std::string& path);
};
