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

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A missing name never matches a table name.
std::string nameArg(Args args, size_t i) {
    return arg(args, i).isNull() ? std::string() : lower(text(args, i));
}

std::shared_ptr<FlxSpriteGroup> positionGroup(PlayState& s, const std::string& name) {
    if (name == "gf" || name == "girlfriend") return s.gfGroup;
    if (name == "dad" || name == "opponent") return s.dadGroup;
    return s.boyfriendGroup;
}

std::shared_ptr<Character> animatedCharacter(PlayState& s, const std::string& name) {
    if (name == "dad") return s.dad;
    if (name == "gf" || name == "girlfriend") return s.gf;
    return s.boyfriend;
}

int characterType(const std::string& name) {
    if (name == "dad") return 1;
    if (name == "gf" || name == "girlfriend") return 2;
    return 0;
}

Dynamic addCharacterToList(KovarLua&, Args args) {
    if (auto s = PlayState::instance.lock())
        s->addCharacterToList(text(args, 0), characterType(nameArg(args, 1)));
    return {};
}

Dynamic precacheImage(KovarLua&, Args args) {
    Paths::addCustomGraphic(text(args, 0));
    return {};
}

Dynamic precacheSound(KovarLua&, Args args) {
    CoolUtil::precacheSound(text(args, 0));
    return {};
}

// A missing value is passed as no text (nil to the event's scripts).
Dynamic eventValue(Args args, size_t i) {
    return arg(args, i).isNull() ? Dynamic() : Dynamic(text(args, i));
}

Dynamic triggerEvent(KovarLua& host, Args args) {
    const std::string name = text(args, 0);
    // The event raises its own onEvent; running it again from there would never end.
    if (KovarLua::inCallback("onEvent", &name)) {
        host.luaTrace("triggerEvent: " + name + " is already running");
        return {};
    }
    if (auto s = PlayState::instance.lock())
        s->triggerEventNote(name, eventValue(args, 1), eventValue(args, 2));
    return {};
}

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
    if (auto s = PlayState::instance.lock()) {
        s->KillNotes();
        s->endSong();
    }
    return {};
}

Dynamic getSongPosition(KovarLua&, Args) {
    return Conductor::songPosition;
}

template <bool Y> Dynamic getCharacterPos(KovarLua&, Args args) {
    auto s = PlayState::instance.lock();
    if (!s) return 0;
    auto group = positionGroup(*s, nameArg(args, 0));
    if (!group) return 0;
    return Y ? group->y : group->x;
}

template <bool Y> Dynamic setCharacterPos(KovarLua&, Args args) {
    auto s = PlayState::instance.lock();
    if (!s) return {};
    auto group = positionGroup(*s, nameArg(args, 0));
    if (!group) return {};
    // Through the position setter, so the members move at once.
    if (Y)
        group->setPosition(group->x, number(args, 1));
    else
        group->setPosition(number(args, 1), group->y);
    return {};
}

Dynamic cameraSetTarget(KovarLua&, Args args) {
    const bool isDad = !arg(args, 0).isNull() && text(args, 0) == "dad";
    if (auto s = PlayState::instance.lock()) s->moveCamera(isDad);
    return {};
}

Dynamic cameraShake(KovarLua&, Args args) {
    if (auto camera = KovarLua::cameraFromString(text(args, 0)))
        camera->shake(number(args, 1), number(args, 2), nullptr, true, FlxAxes::XY);
    return {};
}

Dynamic setRatingPercent(KovarLua&, Args args) {
    if (auto s = PlayState::instance.lock()) s->ratingPercent = number(args, 0);
    return {};
}

Dynamic setRatingName(KovarLua&, Args args) {
    if (auto s = PlayState::instance.lock()) s->ratingName = text(args, 0);
    return {};
}

Dynamic setRatingFC(KovarLua&, Args args) {
    if (auto s = PlayState::instance.lock()) s->ratingFC = text(args, 0);
    return {};
}

Dynamic characterPlayAnim(KovarLua&, Args args) {
    auto s = PlayState::instance.lock();
    if (!s) return {};
    auto character = animatedCharacter(*s, nameArg(args, 0));
    const std::string anim = text(args, 1);
    if (character && character->animOffsets.count(anim)) character->playAnim(anim, flag(args, 2), false, 0);
    return {};
}

Dynamic characterDance(KovarLua&, Args args) {
    auto s = PlayState::instance.lock();
    if (!s) return {};
    if (auto character = animatedCharacter(*s, nameArg(args, 0))) character->dance();
    return {};
}

} // namespace

void addGameplayRows(Rows& rows) {
    rows.insert({
        {"addCharacterToList", addCharacterToList},
        {"precacheImage", precacheImage},
        {"precacheSound", precacheSound},
        {"triggerEvent", triggerEvent},
        {"startCountdown", startCountdown},
        {"endSong", endSong},
        {"getSongPosition", getSongPosition},
        {"getCharacterX", getCharacterPos<false>},
        {"setCharacterX", setCharacterPos<false>},
        {"getCharacterY", getCharacterPos<true>},
        {"setCharacterY", setCharacterPos<true>},
        {"cameraSetTarget", cameraSetTarget},
        {"cameraShake", cameraShake},
        {"setRatingPercent", setRatingPercent},
        {"setRatingName", setRatingName},
        {"setRatingFC", setRatingFC},
        {"characterPlayAnim", characterPlayAnim},
        {"characterDance", characterDance},
    });
}

} // namespace kovar
