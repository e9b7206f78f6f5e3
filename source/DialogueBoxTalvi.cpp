#include "DialogueBoxTalvi.h"

#include "RecordFile.h"

talvi::Dynamic DialogueBoxTalvi::parseDialogue(const std::string& path) {
    return talvi::readRecordFile(path, "dialogue", {.traceMissing = true});
}
