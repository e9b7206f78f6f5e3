#include "DialogueBoxTalvi.h"

#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

talvi::Dynamic DialogueBoxTalvi::parseDialogue(const std::string& path) {
    auto text = talvi::files::readFile(path);
    if (!text) {
        talvi::trace("could not read dialogue file " + path);
        return {};
    }
    try {
        talvi::Dynamic file = talvi::parseJson(*text);
        if (file.isObject()) return file;
        talvi::trace("dialogue file is not a record: " + path);
    } catch (const std::exception& e) {
        talvi::trace("dialogue file " + path + ": " + e.what());
    }
    return {};
}
