// Characters, camera, events and song control.
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>

using talvi::Dynamic;

namespace kovar {
namespace {

using Args = std::span<const Dynamic>;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Expects a name already in lower case; callers pass it through lower(). A name that is not
// listed, "" included, means the boyfriend's group. "opponent" is known here but not in
// animatedCharacter or characterType, where it falls through to the boyfriend.
std::shared_ptr<FlxSpriteGroup> positionGroup(PlayState& s, const std::string& name) {
    if (name == "gf" || name == "girlfriend") return s.gfGroup;
    if (name == "dad" || name == "opponent") return s.dadGroup;
    return s.boyfriendGroup;
}

// The result may be null when the screen has no such character, so callers test it before use.
std::shared_ptr<Character> animatedCharacter(PlayState& s, const std::string& name) {
    if (name == "dad") return s.dad;
    if (name == "gf" || name == "girlfriend") return s.gf;
    return s.boyfriend;
}

// The numbers are what the screen's addCharacterToList expects: 1 for "dad", 2 for "gf" or
// "girlfriend", 0 for every other text.
int characterType(const std::string& name) {
    if (name == "dad") return 1;
    if (name == "gf" || name == "girlfriend") return 2;
    return 0;
}

// Character names are taken as std::string: a missing name reads "" and never matches a table name.
void addCharacterToList(KovarLua&, Text name, std::string type) {
    if (auto s = PlayState::instance.lock()) s->addCharacterToList(name.value, characterType(lower(type)));
}

void precacheImage(KovarLua&, Text name) {
    Paths::addCustomGraphic(name.value);
}

void precacheSound(KovarLua&, Text name) {
    CoolUtil::precacheSound(name.value);
}

// A missing value is passed as no text (nil to the event's scripts).
Dynamic triggerEvent(KovarLua& host, Text event, MaybeText value1, MaybeText value2) {
    // The name is part of the guard below: while onEvent runs for "A" in some script, triggering
    // "A" is refused, but triggering "B" goes through.
    const std::string& name = event.value;
    // The event raises its own onEvent; running it again from there would never end.
    if (KovarLua::inCallback("onEvent", &name)) {
        host.luaTrace("triggerEvent: " + name + " is already running");
        return {};
    }
    if (auto s = PlayState::instance.lock())
        s->triggerEventNote(name, talvi::DynConvert<MaybeText>::to(value1),
                            talvi::DynConvert<MaybeText>::to(value2));
    return {};
}

// Refuses to run while onStartCountdown is running in some script, not just the caller's, because
// starting the countdown raises that callback again. A script that held the countdown back has to
// call this after its callback has returned.
Dynamic startCountdown(KovarLua& host, Args) {
    if (KovarLua::inCallback("onStartCountdown")) {
        host.luaTrace("startCountdown inside onStartCountdown does nothing");
        return {};
    }
    if (auto s = PlayState::instance.lock()) s->startCountdown();
    return {};
}

Dynamic endSong(KovarLua& host, Args) {
    if (KovarLua::inCallback("onEndSong")) {
        host.luaTrace("endSong inside onEndSong does nothing");
        return {};
    }
    // The locked pointer keeps the screen alive through both calls, even if the first lets go of
    // other owners. The notes are cleared before the song is ended.
    if (auto s = PlayState::instance.lock()) {
        s->KillNotes();
        s->endSong();
    }
    return {};
}

// Reads a static of the conductor, so it answers without a gameplay screen too.
Dynamic getSongPosition(KovarLua&, Args) {
    return Conductor::songPosition;
}

// One body serves both axes: false is registered as getCharacterX, true as getCharacterY. The
// position is that of the character's group, not of the sprite inside it. Without a screen or
// group the answer is 0, which a script cannot tell from a real 0.
template <bool Y> Dynamic getCharacterPos(KovarLua&, std::string type) {
    auto s = PlayState::instance.lock();
    if (!s) return 0;
    auto group = positionGroup(*s, lower(type));
    if (!group) return 0;
    return Y ? group->y : group->x;
}

// The other axis is handed back unchanged: with the group at (100, 50), setCharacterY with 70
// gives (100, 70).
template <bool Y> void setCharacterPos(KovarLua&, std::string type, Number value) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    auto group = positionGroup(*s, lower(type));
    if (!group) return;
    // Through the position setter, so the members move at once.
    if (Y)
        group->setPosition(group->x, value.value);
    else
        group->setPosition(value.value, group->y);
}

// The comparison is exact, with no lower-casing: "dad" passes true, while "Dad" or other text
// passes false.
void cameraSetTarget(KovarLua&, Text target) {
    if (auto s = PlayState::instance.lock()) s->moveCamera(target.value == "dad");
}

// A camera name that is not recognised shakes the world camera, as cameraFromString falls back to
// it. No completion callback is passed, and both axes shake.
void cameraShake(KovarLua&, Text camera, Number intensity, Number duration) {
    if (auto shaken = KovarLua::cameraFromString(camera.value))
        shaken->shake(intensity.value, duration.value, nullptr, true, FlxAxes::XY);
}

// The value is stored as given, with no clamping to a range; without a gameplay screen it is
// dropped, as in the two setters below.
void setRatingPercent(KovarLua&, Number value) {
    if (auto s = PlayState::instance.lock()) s->ratingPercent = value.value;
}

void setRatingName(KovarLua&, Text value) {
    if (auto s = PlayState::instance.lock()) s->ratingName = value.value;
}

void setRatingFC(KovarLua&, Text value) {
    if (auto s = PlayState::instance.lock()) s->ratingFC = value.value;
}

void characterPlayAnim(KovarLua&, std::string character, Text anim, bool forced) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    auto played = animatedCharacter(*s, lower(character));
    // An animation counts as known when it has an entry in animOffsets; other names are ignored
    // without a message, so the current animation goes on.
    if (played && played->animOffsets.count(anim.value)) played->playAnim(anim.value, forced, false, 0);
}

void characterDance(KovarLua&, std::string character) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    if (auto dancer = animatedCharacter(*s, lower(character))) dancer->dance();
}

} // namespace

// Functions with named parameters go through typed<>; those that already have the
// KovarLua::Function form are entered as they are. The order of rows here does not matter, since
// functionOrder() decides the order of registration.
void addGameplayRows(Rows& rows) {
    rows.insert({
        {"addCharacterToList", typed<addCharacterToList>},
        {"precacheImage", typed<precacheImage>},
        {"precacheSound", typed<precacheSound>},
        {"triggerEvent", typed<triggerEvent>},
        {"startCountdown", startCountdown},
        {"endSong", endSong},
        {"getSongPosition", getSongPosition},
        {"getCharacterX", typed<getCharacterPos<false>>},
        {"setCharacterX", typed<setCharacterPos<false>>},
        {"getCharacterY", typed<getCharacterPos<true>>},
        {"setCharacterY", typed<setCharacterPos<true>>},
        {"cameraSetTarget", typed<cameraSetTarget>},
        {"cameraShake", typed<cameraShake>},
        {"setRatingPercent", typed<setRatingPercent>},
        {"setRatingName", typed<setRatingName>},
        {"setRatingFC", typed<setRatingFC>},
        {"characterPlayAnim", typed<characterPlayAnim>},
        {"characterDance", typed<characterDance>},
    });
}

} // namespace kovar
