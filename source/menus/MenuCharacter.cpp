/*
 * Turns a character name into a look for the story menu. changeCharacter drives the work: it
 * resets the sprite, lets characterFile pick a JSON file and has applyFile load it, then tries the
 * default's file and finally hides the sprite. applyFile reports failure by its return value, so a
 * bad file costs a trace line and the menu goes on.
 */
#include "menus/MenuCharacter.h"

#include "engine/core/Assets.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

const std::string MenuCharacter::DEFAULT_CHARACTER = "bf";

MenuCharacter::MenuCharacter(double x_, const std::string& name) : FlxSprite(x_, 0) {
    changeCharacter(name);
}

std::string MenuCharacter::characterFile(const std::string& name) {
    std::string key = "images/menucharacters/" + name + ".json";
    // A path counts when it is a file on disk or an entry in the packed assets, the two places
    // applyFile reads from.
    auto present = [](const std::string& p) { return Paths::isFile(p) || talvi::Assets::exists(p); };
    std::string path = Paths::modFolders(key);
    if (!present(path)) path = Paths::getPreloadPath(key);
    if (!present(path)) path = Paths::getPreloadPath("images/menucharacters/" + DEFAULT_CHARACTER + ".json");
    return path;
}

void MenuCharacter::changeCharacter(const std::string& name) {
    // character is optional so that the first load runs even for "". The name is stored before
    // loading, so repeating a name that failed does not read the files again.
    if (character && *character == name) return;
    character = name;
    antialiasing = ClientPrefs::globalAntialiasing;
    visible = true;
    // applyFile writes the scale only when the file's factor is not 1, so without this reset the
    // previous character's scale would carry over.
    scale = {1, 1};
    updateHitbox();
    if (name.empty()) {
        visible = false;
        return;
    }
    std::string path = characterFile(name);
    if (applyFile(path)) return;
    std::string fallback = Paths::getPreloadPath("images/menucharacters/" + DEFAULT_CHARACTER + ".json");
    // characterFile may already have answered with the default's file; the comparison avoids
    // trying that one twice.
    if (path != fallback && applyFile(fallback)) return;
    talvi::trace("menu character " + name + ": no usable file, the default's neither; nothing shown");
    visible = false;
}

// Every check that can fail comes before setFrames, so a false result leaves the frames and
// animations as they were.
bool MenuCharacter::applyFile(const std::string& path) {
    auto found = Paths::existingFile(path);
    auto text = found ? talvi::files::readFile(*found) : std::nullopt;
    if (!text) text = talvi::Assets::getText(path); // the packed libraries
    if (!text) {
        talvi::trace("menu character file " + path + " is missing");
        return false;
    }
    talvi::Dynamic file;
    try {
        file = talvi::parseJson(*text);
    } catch (const talvi::JsonError& e) {
        talvi::trace("menu character file " + path + " is broken: " + e.what());
        return false;
    }
    const auto& image = file.get("image");
    if (!file.isObject() || !image.isString()) {
        talvi::trace("menu character file " + path + " names no image");
        return false;
    }
    auto atlas = Paths::getSparrowAtlas("menucharacters/" + image.asString());
    if (!atlas) {
        talvi::trace("menu character file " + path + ": atlas " + image.asString() + " is missing");
        return false;
    }
    setFrames(atlas);
    auto prefix = [&](const char* key) {
        const auto& v = file.get(key);
        return v.isString() ? v.asString() : std::string();
    };
    animation.addByPrefix("idle", prefix("idle_anim"), 24, true);
    animation.addByPrefix("confirm", prefix("confirm_anim"), 24, false);
    const auto& s = file.get("scale");
    // A scale that is missing or not a number counts as 1.
    double factor = s.isNumber() ? s.asFloat() : 1;
    if (factor != 1) {
        scale = {factor, factor};
        updateHitbox();
    }
    const auto& pos = file.get("position");
    auto at = [&](size_t i) {
        return pos.isArray() && pos.size() > i && pos[i].isNumber() ? pos[i].asFloat() : 0.0;
    };
    // Elements that are missing or not numbers count as 0, so a position of [20] gives the offset
    // (20, 0). This stays after updateHitbox so that the file's position is the last write to
    // offset.
    offset = {at(0), at(1)};
    animation.play("idle");
    return true;
}

// character has a getter and no setter here; a new look has to go through changeCharacter, which
// loads the files.
void MenuCharacter::registerType(talvi::TypeBuilder<MenuCharacter>& type) {
    using talvi::Dynamic;
    type.name("MenuCharacter")
        .property("character",
                  [](MenuCharacter& c) { return c.character ? Dynamic(*c.character) : Dynamic(); })
        .method("changeCharacter", &MenuCharacter::changeCharacter, talvi::args("character"),
                talvi::defaults("bf"));
}
