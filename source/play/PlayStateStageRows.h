#pragma once
// The rows the built-in stages are made of; PlayStateStages.cpp walks them.
#include "play/PlayState.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class BGSprite;
class FlxSprite;

namespace talvi::stages {
using Field = std::shared_ptr<BGSprite> PlayState::*;

// What a stage's rows share while they are built (the school sizes its layers from one width).
struct StageBuild {
    std::map<std::string, std::shared_ptr<FlxSprite>> tagged;
    int S = 0;
};

using After = void (*)(PlayState&, BGSprite&, StageBuild&);
using Step = void (*)(PlayState&, StageBuild&);

enum class Place { Behind, Front, Held }; // Front: added by the layering; Held: placed later or never
enum class Quality { Always, Full, Low };

struct Anim {
    const char* name;
    const char* prefix;
    bool loop = false;
};

// One prop, or (with `step`) one piece of a stage that is not a plain prop.
struct Row {
    Field field = nullptr;
    std::string image{};
    double x = 0, y = 0;
    bool centred = false;
    double sx = 1, sy = 1;
    std::vector<std::string> anims{}; // the prop's own; the first is its idle
    bool loop = false;
    std::vector<Anim> named{}; // more animations by name
    double widthK = 0;         // width set to int(width × k)
    bool hitbox = false;
    Place place = Place::Behind;
    Quality quality = Quality::Always;
    After after = nullptr;
    Step step = nullptr;
    const char* tag = nullptr; // kept in the build for later rows
    bool pixel = false;        // no antialiasing
    Field anchor = nullptr;    // x and/or y taken relative to this prop
    bool relX = false, relY = false;
};

struct StageTable {
    std::optional<double> zoom{};
    const char* characterName = nullptr;
    bool pixelSounds = false;
    std::vector<Row> rows{};
};

// Every stage with built-in props, by its exact name.
const std::map<std::string, StageTable>& stageTables();
} // namespace talvi::stages
