// The built-in chart events: one handler per name, then "onEvent" for every event.
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/BackgroundGirls.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "script/ModchartSprite.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxRandom.h"
#include "engine/display/FlxCamera.h"
#include "engine/dyn/HostRules.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace {
using Handler = void (*)(PlayState&, const std::string&, const std::string&);

std::string lower(std::string s) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
bool startsWith(const std::string& s, const std::string& head) {
    // Searching backwards from position 0 can only match at the very start, so the rest of the
    // string is never scanned.
    return s.rfind(head, 0) == 0;
}
// A decimal reading with a value for "no number".
double number(const std::string& text, double none) {
    const double v = talvi::parseFloat(text);
    return std::isnan(v) ? none : v;
}

// Slot numbers used by the handlers here: 0 is the boyfriend, 2 is gf, and anything else falls to
// dad. The result may be null.
std::shared_ptr<Character> characterAt(PlayState& s, int slot) {
    switch (slot) {
    case 0:
        return s.boyfriend;
    case 2:
        return s.gf;
    default:
        return s.dad;
    }
}

// Tweens a character's colour over a second, the tween kept in (and cleared from) its colorTween.
void colourTween(const std::shared_ptr<Character>& c, uint32_t from, uint32_t to) {
    if (!c) return;
    // A tween still running would go on writing the same colour as the new one, so it is stopped
    // first.
    if (c->colorTween) c->colorTween->cancel();
    // The character owns the tween and the tween owns its callback; a strong pointer here would
    // close that ring and keep the character alive until the tween ended.
    std::weak_ptr<Character> weak = c;
    c->colorTween =
        FlxTween::color(c, 1, from, to, {.ease = FlxEase::quadInOut, .onComplete = [weak](FlxTween&) {
                                             if (auto ch = weak.lock()) ch->colorTween.reset();
                                         }});
}

// Tweens a sprite's alpha, the tween kept in `field` of the screen and cleared on completion.
void alphaTween(PlayState& s, const std::shared_ptr<FlxSprite>& sprite, double to,
                std::shared_ptr<FlxTween> PlayState::*field) {
    // The pointer to member names the field that tracks this fade, so only an earlier fade kept in
    // the same field is cancelled. Two fades sharing a field would cut each other off.
    if (s.*field) (s.*field)->cancel();
    std::weak_ptr<PlayState> weak = s.self<PlayState>();
    s.*field = FlxTween::tween(sprite, {{"alpha", to}}, 1,
                               {.ease = FlxEase::quadInOut, .onComplete = [weak, field](FlxTween&) {
                                    if (auto p = weak.lock()) (p.get()->*field).reset();
                                }});
}

void addCameraZoom(PlayState& s, const std::string& v1, const std::string& v2) {
    // The limit is tested before adding, so the zoom can end slightly above it: 1.34 passes and
    // becomes 1.355 with the default step. When the game camera is at the limit, the HUD gets no
    // bump either.
    if (!ClientPrefs::camZooms || !s.camGame || !(s.camGame->zoom < 1.35)) return;
    s.camGame->zoom += number(v1, 0.015);
    if (s.camHUD) s.camHUD->zoom += number(v2, 0.03);
}

// Names are tried first, then numbers. As a number, 1 means the boyfriend and 2 means gf;
// everything else, including 0 and unreadable text, means dad. These are not the slot numbers of
// characterAt, hence the mapping.
void altIdleAnimation(PlayState& s, const std::string& v1, const std::string& v2) {
    const auto word = lower(v1);
    std::shared_ptr<Character> target;
    if (word == "bf" || word == "boyfriend") {
        target = s.boyfriend;
    } else if (word == "gf" || word == "girlfriend") {
        target = s.gf;
    } else {
        const auto n = talvi::parseInt(v1);
        target = characterAt(s, !n ? 1 : *n == 1 ? 0 : *n == 2 ? 2 : 1);
    }
    if (!target) return;
    target->idleSuffix = v2;
    // The suffix alone changes nothing about how the idle was worked out before, so it is
    // evaluated again with the new one.
    target->recalculateDanceIdle();
}

void bgFreaksExpression(PlayState& s, const std::string&, const std::string&) {
    if (s.bgGirls) s.bgGirls->swapDanceType();
}

constexpr std::array<uint32_t, 5> kLights = {0xFF31A2FD, 0xFF31FD8C, 0xFFF794F7, 0xFFF96D63, 0xFFFBA633};
constexpr uint32_t kWhite = 0xFFFFFFFF;

// An id above 0 that differs from the current one turns the lights on or changes their colour.
// Zero, a negative or unreadable id, or the id already showing, turns them off.
void strobeLights(PlayState& s, const std::string& v1, const std::string&) {
    int id = talvi::parseInt(v1).value_or(0);
    const std::array<std::shared_ptr<Character>, 3> order = {s.boyfriend, s.gf, s.dad};
    const bool philly = PlayState::curStage == "philly";
    auto& black = s.strobeLightsBlack;
    if (id > 0 && id != s.curLightEvent) {
        // Any id above 5 asks for a random colour, and the current one is excluded so that a
        // change is always visible. With light 3 showing, the draw is among 1, 2, 4 and 5.
        if (id > 5) id = FlxG::random.int_(1, 5, {s.curLightEvent});
        // Ids count from 1 and the table from 0: id 3 takes kLights[2], 0xFFF794F7.
        const uint32_t colour = id >= 1 && id <= 5 ? kLights[size_t(id - 1)] : kWhite;
        s.curLightEvent = id;
        // Only a fully clear backdrop gets the one-second fade. If it is already dark or still
        // fading, or there is none, the new colour is set at once in the other branch.
        if (black && black->alpha == 0) {
            alphaTween(s, black, 1, &PlayState::strobeLightsBlackTween);
            for (const auto& c : order)
                colourTween(c, kWhite, colour);
        } else {
            // Running fades must be stopped before the values are set, or their next step would
            // overwrite the alpha and the colours.
            if (s.strobeLightsBlackTween) s.strobeLightsBlackTween->cancel();
            s.strobeLightsBlackTween.reset();
            if (black) black->alpha = 1;
            for (const auto& c : order)
                if (c && c->colorTween) {
                    c->colorTween->cancel();
                    c->colorTween.reset();
                }
            for (const auto& c : {s.dad, std::shared_ptr<Character>(s.boyfriend), s.gf})
                if (c) c->color = colour;
        }
        if (philly && s.phillyCityLightsEvent) {
            for (const auto& light : s.phillyCityLightsEvent->members)
                if (light) light->visible = false;
            // The stage may hold fewer lights than there are colours. With three lights, id 5
            // finds none and all stay hidden, while the characters still take the colour.
            if (auto light = s.phillyCityLightsEvent->members.size() >= size_t(id)
                                 ? s.phillyCityLightsEvent->members[size_t(id - 1)]
                                 : nullptr) {
                light->visible = true;
                light->alpha = 1;
            }
        }
        return;
    }
    if (black && black->alpha != 0) alphaTween(s, black, 0, &PlayState::strobeLightsBlackTween);
    if (philly) {
        // Both groups are hidden first, so that just the light that was on is shown again and can
        // fade out alone.
        for (const auto& group : {s.phillyCityLights, s.phillyCityLightsEvent})
            if (group)
                for (const auto& light : group->members)
                    if (light) light->visible = false;
        // Read before the reset at the end of this function; after it the number of the light to
        // fade would be lost.
        const int shown = s.curLightEvent;
        std::shared_ptr<BGSprite> light;
        if (s.phillyCityLightsEvent && shown >= 1 && size_t(shown) <= s.phillyCityLightsEvent->members.size())
            light = s.phillyCityLightsEvent->members[size_t(shown - 1)];
        if (light) {
            light->visible = true;
            light->alpha = 1;
            alphaTween(s, light, 0, &PlayState::phillyCityLightsEventTween);
        }
    }
    // The OR forces the alpha byte to full, so a colour stored as 0x0031A2FD starts the tween as
    // opaque 0xFF31A2FD.
    for (const auto& c : order)
        if (c) colourTween(c, 0xFF000000u | c->color, kWhite);
    s.curLight = 0;
    // With the id back at 0, the next event may use the same light again and be taken as new.
    s.curLightEvent = 0;
}

void cameraFollowPos(PlayState& s, const std::string& v1, const std::string& v2) {
    const double x = talvi::parseFloat(v1), y = talvi::parseFloat(v2);
    // Released first, so an event with both values blank or unreadable hands the camera back. If
    // just one is missing it counts as 0: "500" with a blank gives the point 500, 0.
    s.isCameraOnForcedPos = false;
    if (std::isnan(x) && std::isnan(y)) return;
    if (s.camFollow) s.camFollow->set(std::isnan(x) ? 0 : x, std::isnan(y) ? 0 : y);
    s.isCameraOnForcedPos = true;
}

// Shows `next` in place of `old` (both may be the same), loading it the first time it is shown.
void bringIn(const std::shared_ptr<Character>& old, const std::shared_ptr<Character>& next) {
    // Hiding comes before showing. In the other order, a character passed as both arguments would
    // end up hidden.
    if (old) old->visible = false;
    if (!next) return;
    if (!next->alreadyLoaded) {
        // A character that was only prepared gets its full alpha on its first appearance. Later
        // swaps leave the alpha alone, so a value set in the meantime survives.
        next->alpha = 1;
        next->alreadyLoaded = true;
    }
    next->visible = true;
}

// The names are compared exactly, with case. Other text is read as a number, and text without one,
// such as "bf", gives slot 0. A number outside 0 to 2 swaps nobody.
void changeCharacter(PlayState& s, const std::string& v1, const std::string& name) {
    int slot;
    if (v1 == "gf" || v1 == "girlfriend") {
        slot = 2;
    } else if (v1 == "dad" || v1 == "opponent") {
        slot = 1;
    } else {
        slot = talvi::parseInt(v1).value_or(0);
    }
    switch (slot) {
    case 0:
        if (s.boyfriend && s.boyfriend->curCharacter != name) {
            if (!s.boyfriendMap.count(name)) s.addCharacterToList(name, 0);
            // Looked up again after the attempt to add it, since the entry may still be absent or
            // null; in that case the present character stays in place.
            auto it = s.boyfriendMap.find(name);
            if (it != s.boyfriendMap.end() && it->second) {
                auto old = s.boyfriend;
                s.boyfriend = it->second;
                bringIn(old, s.boyfriend);
                if (s.iconP1) s.iconP1->changeIcon(s.boyfriend->healthIcon);
            }
        }
        // Set even when no swap took place, so scripts read the name of the character really in
        // use and not the one requested.
        s.setOnLuas("boyfriendName", s.boyfriend ? s.boyfriend->curCharacter : std::string());
        break;
    case 1:
        if (s.dad && s.dad->curCharacter != name) {
            if (!s.dadMap.count(name)) s.addCharacterToList(name, 1);
            auto it = s.dadMap.find(name);
            if (it != s.dadMap.end() && it->second) {
                // Must be read before s.dad is replaced, because it asks about the outgoing
                // opponent.
                const bool wasGf = startsWith(s.dad->curCharacter, "gf");
                auto old = s.dad;
                if (old) old->visible = false;
                s.dad = it->second;
                // When the opponent is itself a "gf" character, the one by the speakers is hidden
                // so the two don't appear together. She returns when such an opponent is replaced
                // by another kind; otherwise her visibility is left alone.
                if (s.gf) {
                    if (startsWith(s.dad->curCharacter, "gf"))
                        s.gf->visible = false;
                    else if (wasGf)
                        s.gf->visible = true;
                }
                // The old opponent was hidden above, so only the new one is passed.
                bringIn(nullptr, s.dad);
                if (s.iconP2) s.iconP2->changeIcon(s.dad->healthIcon);
            }
        }
        s.setOnLuas("dadName", s.dad ? s.dad->curCharacter : std::string());
        break;
    case 2:
        if (s.gf && s.gf->curCharacter != name) {
            if (!s.gfMap.count(name)) s.addCharacterToList(name, 2);
            auto it = s.gfMap.find(name);
            if (it != s.gfMap.end() && it->second) {
                auto old = s.gf;
                s.gf = it->second;
                bringIn(old, s.gf);
            }
        }
        s.setOnLuas("gfName", s.gf ? s.gf->curCharacter : std::string());
        break;
    default:
        break;
    }
    s.reloadHealthBarColors();
}

// The target is the chart's speed times the player's setting times the event's factor, not a
// multiple of the current speed. A chart speed of 2 with setting 1.5 and factor 1.2 gives 3.6, and
// repeated events do not pile up.
void changeScrollSpeed(PlayState& s, const std::string& v1, const std::string& v2) {
    const double factor = number(v1, 1), duration = number(v2, 0);
    const double speed = PlayState::SONG.get("speed").asFloat(1) *
                         ClientPrefs::getGameplaySetting("scrollspeed", 1).asFloat(1) * factor;
    // A blank, unreadable, zero or negative duration means an immediate change with no tween.
    if (duration <= 0) {
        s.set_songSpeed(speed);
        return;
    }
    std::weak_ptr<PlayState> weak = s.self<PlayState>();
    // The tween reads and writes through these two functions, so each step goes through
    // set_songSpeed instead of writing the field directly. If the screen is gone, reading gives 0
    // and writing does nothing.
    TweenProperty p{"songSpeed",
                    [weak] {
                        auto p = weak.lock();
                        return p ? p->songSpeed : 0.0;
                    },
                    [weak](double v) {
                        if (auto p = weak.lock()) p->set_songSpeed(v);
                    },
                    speed};
    s.songSpeedTween =
        FlxTween::tween(std::weak_ptr<const void>(weak), {p}, duration, {.onComplete = [weak](FlxTween&) {
                            if (auto p = weak.lock()) p->songSpeedTween.reset();
                        }});
}

void hey(PlayState& s, const std::string& v1, const std::string& v2) {
    const auto word = lower(CoolUtil::trim(v1));
    // 1 picks gf alone, 0 the boyfriend alone, and 2, for any other text, both of them.
    const int who = word == "1" || word == "gf" || word == "girlfriend"  ? 1
                    : word == "0" || word == "bf" || word == "boyfriend" ? 0
                                                                         : 2;
    double time = talvi::parseFloat(v2);
    // Zero and negative times get the same default as unreadable text, so the pose always has a
    // positive length.
    if (std::isnan(time) || time <= 0) time = 0.6;
    auto cheer = [time](const std::shared_ptr<Character>& c, const char* anim) {
        if (!c) return;
        c->playAnim(anim, true);
        c->specialAnim = true;
        c->heyTimer = time;
    };
    if (who != 0) {
        // An opponent that is a "gf" character cheers instead of the one by the speakers.
        if (s.dad && startsWith(s.dad->curCharacter, "gf"))
            cheer(s.dad, "cheer");
        else
            cheer(s.gf, "cheer");
        if (PlayState::curStage == "mall" && s.bottomBoppers) {
            s.bottomBoppers->animation.play("hey", true);
            s.heyTimer = time;
        }
    }
    if (who != 1) cheer(s.boyfriend, "hey");
}

void killHenchmen(PlayState& s, const std::string&, const std::string&) {
    s.killHenchmen();
}

// The first value is the animation and the second the character, the reverse of "Alt Idle
// Animation". The second is trimmed and may be in any case; the first is passed on as written.
void playAnimation(PlayState& s, const std::string& v1, const std::string& v2) {
    const auto word = lower(CoolUtil::trim(v2));
    std::shared_ptr<Character> target;
    if (word == "bf" || word == "boyfriend") {
        target = s.boyfriend;
    } else if (word == "gf" || word == "girlfriend") {
        target = s.gf;
    } else {
        const auto n = talvi::parseInt(v2);
        target = characterAt(s, n && *n == 1 ? 0 : n && *n == 2 ? 2 : 1);
    }
    if (!target) return;
    target->playAnim(v1, true);
    target->specialAnim = true;
}

void screenShake(PlayState& s, const std::string& v1, const std::string& v2) {
    // Each value belongs to one camera, the first to the game and the second to the HUD, and is
    // written as "duration, intensity". For example "0.5, 0.01" shakes for half a second at 0.01.
    const std::array<std::pair<std::shared_ptr<FlxCamera>, std::string>, 2> targets = {
        std::pair{s.camGame, v1}, std::pair{s.camHUD, v2}};
    for (const auto& [camera, value] : targets) {
        const auto comma = value.find(',');
        // Without a comma the whole text is the duration and the intensity reads as 0, so that
        // camera does not shake.
        const std::string first = value.substr(0, comma);
        const std::string second = comma == std::string::npos ? "" : value.substr(comma + 1);
        const double duration = number(CoolUtil::trim(first), 0);
        const double intensity = number(CoolUtil::trim(second), 0);
        if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration);
    }
}

void setGfSpeed(PlayState& s, const std::string& v1, const std::string&) {
    // The beat handler divides by it: below 1 counts as 1.
    s.gfSpeed = std::max(1, talvi::parseInt(v1).value_or(1));
}

void triggerBgGhouls(PlayState& s, const std::string&, const std::string&) {
    // The ghouls are skipped in low quality and on other stages, where the event does nothing.
    if (PlayState::curStage != "schoolEvil" || ClientPrefs::lowQuality || !s.bgGhouls) return;
    s.bgGhouls->dance(true);
    s.bgGhouls->visible = true;
}

// Made with the program, not at a song's first event.
const std::map<std::string, Handler> kHandlers = {
    {"Add Camera Zoom", addCameraZoom},
    {"Alt Idle Animation", altIdleAnimation},
    {"BG Freaks Expression", bgFreaksExpression},
    {"Strobe Lights", strobeLights},
    {"Camera Follow Pos", cameraFollowPos},
    {"Change Character", changeCharacter},
    {"Change Scroll Speed", changeScrollSpeed},
    {"Hey!", hey},
    {"Kill Henchmen", killHenchmen},
    {"Play Animation", playAnimation},
    {"Screen Shake", screenShake},
    {"Set GF Speed", setGfSpeed},
    {"Trigger BG Ghouls", triggerBgGhouls},
};

const std::map<std::string, Handler>& handlers() {
    return kHandlers;
}
} // namespace

// The built-in effect runs before the scripts, so "onEvent" sees its result and can override it. A
// name that is not in the table still reaches the scripts, which is how a chart can use events of
// its own.
void PlayState::triggerEventNote(const std::string& eventName, const talvi::Dynamic& value1,
                                 const talvi::Dynamic& value2) {
    auto text = [](const talvi::Dynamic& v) { return v.isNull() ? std::string() : v.toString(); };
    const auto& table = handlers();
    if (auto it = table.find(eventName); it != table.end()) it->second(*this, text(value1), text(value2));
    // Handlers get an empty string for a null value, but scripts get the null itself, so they can
    // tell a missing value from a blank one.
    auto given = [&](const talvi::Dynamic& v) {
        return v.isNull() ? talvi::Dynamic() : talvi::Dynamic(text(v));
    };
    callOnLuas("onEvent", {eventName, given(value1), given(value2)});
}
