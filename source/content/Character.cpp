/*
 * Turns a JSON record into a playable sprite and keeps its poses moving. The constructor finds the
 * file, swaps in the default character when the record is unusable, blanks damaged keys, then
 * loads the sheet, scale and animations in that order, because each step relies on the one before.
 * Afterwards dance() and update() choose poses and pass them to playAnim(), which also applies the
 * offset stored for that name. The flags danced, danceIdle and specialAnim carry the state between
 * these calls.
 */
#include "content/Character.h"

#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"
#include "shell/RecordFile.h"

#include "engine/core/Assets.h"
#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTween.h"

#include <cmath>

using talvi::Dynamic;

std::string Character::DEFAULT_CHARACTER = "bf";

namespace {
std::string textOf(const Dynamic& v) {
    if (v.isNull()) return "";
    return v.isString() ? *v.stringPtr() : v.toString();
}

bool startsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

// The first n numbers of a list, or none when it holds fewer numbers than that.
bool numbers(const Dynamic& list, size_t n, std::vector<double>& out) {
    if (!list.isArray() || list.size() < n) return false;
    out.clear();
    for (size_t i = 0; i < n; ++i) {
        // A failure can leave out partly filled ([3, "x"] leaves 3 in it), so callers use it only
        // after true.
        if (!list[i].isNumber()) return false;
        out.push_back(list[i].asFloat());
    }
    return true;
}
// Damaged files: a key of the wrong kind gets one trace line naming the file and the key, and is
// dropped so that the reader below applies its default.
void dropWrongKinds(Dynamic& json, const std::string& path) {
    struct Key {
        const char* key;
        const char* kind;
        bool (*fits)(const Dynamic&);
        // Text for the trace only. The value really used comes from the constructor or a member
        // initialiser, so change both together.
        const char* fallback;
    };
    static const Key keys[] = {
        {"scale", "number", [](const Dynamic& v) { return v.isNumber(); }, "0 (natural size)"},
        {"position", "pair of numbers",
         [](const Dynamic& v) { return v.isArray() && v.size() >= 2 && v[0].isNumber() && v[1].isNumber(); },
         "[0, 0]"},
        {"camera_position", "pair of numbers",
         [](const Dynamic& v) { return v.isArray() && v.size() >= 2 && v[0].isNumber() && v[1].isNumber(); },
         "[0, 0]"},
        {"healthicon", "string", [](const Dynamic& v) { return v.isString(); }, "\"face\""},
        {"sing_duration", "number", [](const Dynamic& v) { return v.isNumber(); }, "0"},
        {"flip_x", "boolean", [](const Dynamic& v) { return v.isBool(); }, "false"},
        {"no_antialiasing", "boolean", [](const Dynamic& v) { return v.isBool(); }, "false"},
        {"healthbar_colors", "list of three numbers",
         [](const Dynamic& v) {
             if (!v.isArray() || v.size() < 3) return false;
             for (size_t i = 0; i < 3; ++i)
                 if (!v[i].isNumber()) return false;
             return true;
         },
         "[255, 0, 0]"},
    };
    for (const auto& k : keys) {
        const Dynamic& v = json.get(k.key);
        if (v.isNull() || k.fits(v)) continue;
        talvi::trace("character file " + path + ": \"" + k.key + "\" is not a " + k.kind + "; using " +
                     k.fallback);
        json.set(k.key, Dynamic());
    }
}

// A record the character cannot be built from at all: the default character is used instead.
std::string unusable(const Dynamic& json) {
    // A missing image fails too, as null is not a string. Missing animations pass, since the
    // constructor then registers a single idle.
    if (!json.get("image").isString()) return "\"image\" is not a string";
    const Dynamic& anims = json.get("animations");
    if (!anims.isNull() && !anims.isArray()) return "\"animations\" is not a list";
    return {};
}

std::string animWhere(const std::string& path, size_t index) {
    return "character file " + path + ": animation " + std::to_string(index);
}

int animFps(const Dynamic& a, const std::string& path, size_t index) {
    const Dynamic& fps = a.get("fps");
    if (fps.isNull()) return 0;
    // The negated >= also catches NaN, for which the comparison is false.
    if (!fps.isNumber() || !(fps.asFloat() >= 0)) {
        talvi::trace(animWhere(path, index) + " \"fps\" " + talvi::toJsonCompact(fps) +
                     " is not a frame rate; using 0");
        return 0;
    }
    return fps.asInt(0);
}

// Frame numbers that can name a frame of the atlas; others are dropped with one trace.
std::vector<int> animIndices(const Dynamic& a, const std::string& path, size_t index, int frameCount) {
    std::vector<int> out;
    const Dynamic& list = a.get("indices");
    if (list.isNull()) return out;
    if (!list.isArray()) {
        talvi::trace(animWhere(path, index) + " \"indices\" is not a list; using all frames of the prefix");
        return out;
    }
    size_t dropped = 0;
    for (const Dynamic& i : list.elements()) {
        double v = i.asFloat(-1);
        // With 20 frames, 0 and 19 are kept while 20, -1 and 2.5 are dropped. If nothing is left,
        // the constructor takes the whole prefix.
        if (i.isNumber() && v >= 0 && v < frameCount && v == std::floor(v))
            out.push_back(int(v));
        else
            ++dropped;
    }
    if (dropped)
        talvi::trace(animWhere(path, index) + " \"indices\": " + std::to_string(dropped) +
                     " entries name no frame of the atlas; dropped");
    return out;
}
} // namespace

std::string Character::characterFilePath(const std::string& character) {
    std::string rel = "characters/" + character + ".json";
    if (auto mod = Paths::existingFile(Paths::modFolders(rel))) return *mod;
    if (auto asset = Paths::existingFile(Paths::getPreloadPath(rel))) return *asset;
    // Not checked for existence: the constructor copes with a failed read, and compares its path
    // with this one to avoid reading the same file twice.
    return Paths::getPreloadPath("characters/" + DEFAULT_CHARACTER + ".json");
}

bool Character::usesPackerAtlas(const std::string& image) {
    std::string key = "images/" + image;
    // The description is taken from where the picture comes from, so a mod's own .txt sheet is read
    // as a packer atlas and an asset .txt never overrides a mod's .xml.
    if (Paths::existingFile(Paths::modsImages(image))) {
        if (Paths::existingFile(Paths::modsXml(image))) return false;
        return Paths::existingFile(Paths::modsTxt(image)).has_value();
    }
    std::string txt = Paths::getPath(key + ".txt", "TEXT");
    return Paths::existingFile(talvi::Assets::path(txt)).has_value() || talvi::Assets::exists(txt);
}

std::string Character::sheetOf(const std::string& character) {
    auto found = Paths::existingFile(characterFilePath(character));
    auto text = found ? talvi::files::readFile(*found) : std::nullopt;
    if (!text) return "";
    try {
        // Held by value because the parsed record is a temporary that ends with this statement.
        const Dynamic image = talvi::parseJson(*text).get("image");
        return image.isString() ? *image.stringPtr() : "";
    } catch (const talvi::JsonError&) {
        return "";
    }
}

Dynamic Character::readCharacterFile(const std::string& path) {
    return talvi::readRecordFile(path, "character", {.traceMissing = true});
}

Character::Character(double x_, double y_, const std::string& character, bool isPlayer_) : FlxSprite(x_, y_) {
    // Keeps the requested name even when the default character's file is used, so the "gf" test in
    // playAnim follows the request.
    curCharacter = character;
    isPlayer = isPlayer_;
    antialiasing = ClientPrefs::globalAntialiasing;

    std::string path = characterFilePath(curCharacter);
    Dynamic json = readCharacterFile(path);
    std::string fallback = Paths::getPreloadPath("characters/" + DEFAULT_CHARACTER + ".json");
    if (!json.isNull())
        if (auto why = unusable(json); !why.empty()) {
            talvi::trace("character file " + path + ": " + why);
            // Null sends an unusable file to the fallback below. The default's own file becomes an
            // empty record instead, as there is nothing further to fall back to.
            json = path != fallback ? Dynamic() : Dynamic::object();
        }
    if (json.isNull() && path != fallback) {
        talvi::trace("character " + curCharacter + " falls back to " + DEFAULT_CHARACTER);
        json = readCharacterFile(fallback);
        if (json.isObject() && !unusable(json).empty()) json = Dynamic::object();
        path = fallback;
    }
    if (json.isNull()) json = Dynamic::object();
    // Has to run before the keys are read, so that the readers below meet either a fitting value
    // or null.
    dropWrongKinds(json, path);

    const Dynamic& image = json.get("image");
    if (!image.isNull()) {
        imageFile = textOf(image);
        if (usesPackerAtlas(imageFile))
            setFrames(Paths::getPackerAtlas(imageFile));
        else
            setFrames(Paths::getSparrowAtlas(imageFile));
    }

    const Dynamic& scaleValue = json.get("scale");
    // A missing scale comes through here as 0, not 1. For a real factor the target width is cut to
    // whole pixels: 333 wide at 0.55 gives 183.15, so 183. The frames must be set by now, since
    // width comes from them.
    if (!(scaleValue.isNumber() && scaleValue.asFloat() == 1)) {
        jsonScale = scaleValue.asFloat(0);
        setGraphicSize(std::trunc(width * jsonScale));
        // Needed because setGraphicSize changes the scale but not width and height.
        updateHitbox();
    }

    std::vector<double> pair;
    if (numbers(json.get("position"), 2, pair)) positionArray = pair;
    if (numbers(json.get("camera_position"), 2, pair)) cameraPosition = pair;
    if (!json.get("healthicon").isNull()) healthIcon = textOf(json.get("healthicon"));
    singDuration = json.get("sing_duration").asFloat(0);
    flipX = json.get("flip_x").asBool();
    if (json.get("no_antialiasing").asBool()) {
        antialiasing = false;
        noAntialiasing = true;
    }
    const Dynamic& colours = json.get("healthbar_colors");
    if (colours.isArray() && colours.size() >= 3) {
        healthColorArray.clear();
        for (const Dynamic& c : colours.elements())
            healthColorArray.push_back(c.asInt());
    }
    antialiasing = !noAntialiasing;
    if (!ClientPrefs::globalAntialiasing) antialiasing = false;

    const Dynamic& anims = json.get("animations");
    animationsArray = anims.isArray() ? anims : Dynamic::array();
    if (anims.isArray() && !anims.empty()) {
        size_t index = 0;
        for (const Dynamic& a : anims.elements()) {
            if (!a.isObject()) {
                // The index moves on for skipped records too, so traces give the place in the
                // file: after a bad entry 1 the next is still 2.
                talvi::trace(animWhere(path, index++) + " is not a record; skipped");
                continue;
            }
            std::string name = textOf(a.get("anim"));
            std::string prefix = textOf(a.get("name"));
            int fps = animFps(a, path, index);
            bool loop = a.get("loop").asBool();
            // numFrames() bounds the indices, so the sheet must be loaded before this loop.
            std::vector<int> indices = animIndices(a, path, index++, numFrames());
            if (!indices.empty())
                animation.addByIndices(name, prefix, indices, "", fps, loop);
            else
                animation.addByPrefix(name, prefix, fps, loop);
            // A record without a valid pair adds no entry; playAnim then uses 0, 0 and the miss
            // test below does not see it.
            if (numbers(a.get("offsets"), 2, pair)) addOffset(name, pair[0], pair[1]);
        }
    } else {
        quickAnimAdd("idle", "BF idle dance");
    }
    // Taken before the player flip at the end, so it holds the file's own value: a player with
    // flip_x true ends with flipX false and originalFlipX true.
    originalFlipX = flipX;

    for (const char* miss : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"})
        if (animOffsets.count(miss)) {
            hasMissAnimations = true;
            break;
        }
    // Must come before dance(), which chooses between the two-sided dance and the idle by
    // danceIdle.
    recalculateDanceIdle();
    dance();
    if (isPlayer) flipX = !flipX;
}

void Character::addOffset(const std::string& name, double ox, double oy) {
    animOffsets[name] = FlxPoint(ox, oy);
}

void Character::playAnim(const std::string& animName, bool force, bool reversed, int frame) {
    // Every pose starts as an ordinary one, so a caller that wants a special pose must set
    // specialAnim after this call.
    specialAnim = false;
    animation.play(animName, force, reversed, frame);
    auto it = animOffsets.find(animName);
    if (it != animOffsets.end())
        offset.set(it->second.x, it->second.y);
    else
        offset.set(0, 0);
    // Sets up the next sway of a two-sided dance: singLEFT leaves danced true, so the next dance()
    // flips it to false and plays danceLeft; singRIGHT leads to danceRight.
    if (startsWith(curCharacter, "gf")) {
        if (animName == "singLEFT")
            danced = true;
        else if (animName == "singRIGHT")
            danced = false;
        if (animName == "singUP" || animName == "singDOWN") danced = !danced;
    }
}

void Character::dance() {
    // A special pose is protected here, so update() clears specialAnim before it calls dance() to
    // end one.
    if (debugMode || specialAnim) return;
    // With idleSuffix "-alt" this asks for danceRight-alt or danceLeft-alt, else idle-alt; if that
    // idle is not registered, the current pose stays.
    if (danceIdle) {
        danced = !danced;
        playAnim((danced ? "danceRight" : "danceLeft") + idleSuffix);
    } else if (animation.exists("idle" + idleSuffix)) {
        playAnim("idle" + idleSuffix);
    }
}

void Character::recalculateDanceIdle() {
    // Depends on idleSuffix, so call it again after changing the suffix or adding either dance
    // animation; one side alone does not count.
    danceIdle = animation.exists("danceLeft" + idleSuffix) && animation.exists("danceRight" + idleSuffix);
}

void Character::quickAnimAdd(const std::string& name, const std::string& anim) {
    animation.addByPrefix(name, anim, 24, false);
}

void Character::update(double elapsed) {
    if (!debugMode && animation.curAnim) {
        // While this timer runs, the branch that ends finished special poses is skipped, so a
        // short hey is held until the time is up.
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                const std::string& cur = animation.curAnim->name;
                // A cheer ends here with or without specialAnim, a hey only while it is special.
                // cur refers to the current animation's name and is not read after dance(), which
                // can change that animation.
                if ((specialAnim && cur == "hey") || cur == "cheer") {
                    specialAnim = false;
                    dance();
                }
                heyTimer = 0;
            }
        } else if (specialAnim && animation.curAnim->finished) {
            specialAnim = false;
            dance();
        }

        if (!isPlayer) {
            if (animation.curAnim && startsWith(animation.curAnim->name, "sing")) holdTimer += elapsed;
            // stepCrochet is turned into seconds, the unit of elapsed: 150 with a singDuration of
            // 4 gives a limit of 0.6. holdTimer restarts even if dance() declines because of a
            // special pose.
            if (holdTimer >= Conductor::stepCrochet * 0.001 * singDuration) {
                dance();
                holdTimer = 0;
            }
        }

        // singUP followed by singUP-loop, for instance. The loop is looked up under its own name
        // in animOffsets, so it needs its own offset.
        if (animation.curAnim && animation.curAnim->finished &&
            animation.exists(animation.curAnim->name + "-loop"))
            playAnim(animation.curAnim->name + "-loop");
    }
    FlxSprite::update(elapsed);
}

void Character::registerType(talvi::TypeBuilder<Character>& type) {
    type.name("Character")
        .flags(0)
        .constructor<double, double, std::string, bool>(talvi::args("x", "y", "character", "isPlayer"),
                                                        talvi::defaults("bf", false));
    type.staticField("DEFAULT_CHARACTER", &Character::DEFAULT_CHARACTER)
        .property(
            "animOffsets",
            [](Character& c) {
                // Built anew for each read, so editing the returned object does not reach the
                // character; assign the whole map or call addOffset.
                Dynamic map = Dynamic::object();
                for (const auto& [name, p] : c.animOffsets)
                    map.set(name, Dynamic::array({p.x, p.y}));
                return map;
            },
            [](Character& c, const Dynamic& v) {
                c.animOffsets.clear();
                for (const auto& [name, p] : v.members())
                    c.animOffsets[name] = FlxPoint(p[0].asFloat(), p[1].asFloat());
            })
        // Tweens have no names of their own: scripts see null, or a small view that can cancel it.
        .property(
            "colorTween",
            [](Character& c) -> Dynamic {
                if (!c.colorTween) return {};
                // The weak pointer keeps a script's view from prolonging the tween's life; cancel
                // on a tween that is gone does nothing. active and finished are the values at the
                // time of the read.
                std::weak_ptr<FlxTween> held = c.colorTween;
                auto tween = c.colorTween;
                return Dynamic::object({{"active", tween->active},
                                        {"finished", tween->finished},
                                        {"cancel", Dynamic::function([held](std::span<const Dynamic>) {
                                             if (auto t = held.lock()) t->cancel();
                                             return Dynamic();
                                         })}});
            },
            [](Character& c, const Dynamic& v) {
                // Scripts can only clear the tween; other values are ignored, and letting go here
                // does not call cancel.
                if (v.isNull()) c.colorTween.reset();
            })
        .field("debugMode", &Character::debugMode)
        .field("isPlayer", &Character::isPlayer)
        .field("curCharacter", &Character::curCharacter)
        .field("holdTimer", &Character::holdTimer)
        .field("heyTimer", &Character::heyTimer)
        .field("specialAnim", &Character::specialAnim)
        .field("animationNotes", &Character::animationNotes)
        .field("stunned", &Character::stunned)
        .field("singDuration", &Character::singDuration)
        .field("idleSuffix", &Character::idleSuffix)
        .field("danceIdle", &Character::danceIdle)
        .field("healthIcon", &Character::healthIcon)
        .field("animationsArray", &Character::animationsArray)
        .field("positionArray", &Character::positionArray)
        .field("cameraPosition", &Character::cameraPosition)
        .field("hasMissAnimations", &Character::hasMissAnimations)
        .field("imageFile", &Character::imageFile)
        .field("jsonScale", &Character::jsonScale)
        .field("noAntialiasing", &Character::noAntialiasing)
        .field("originalFlipX", &Character::originalFlipX)
        .field("healthColorArray", &Character::healthColorArray)
        .field("alreadyLoaded", &Character::alreadyLoaded)
        .field("danced", &Character::danced)
        .method("addOffset", &Character::addOffset)
        .method("playAnim", &Character::playAnim)
        .method("dance", &Character::dance)
        .method("recalculateDanceIdle", &Character::recalculateDanceIdle)
        .method("quickAnimAdd", &Character::quickAnimAdd)
        .method("update", &Character::update);
}
