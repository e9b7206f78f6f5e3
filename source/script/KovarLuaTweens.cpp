// Tagged tweens and timers, and the ease names.
#include "content/StrumNote.h"
#include "engine/dyn/Reflect.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"
#include "script/ModchartSprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using talvi::Dynamic;

namespace kovar {
namespace {

using Args = std::span<const Dynamic>;

// Looked up anew at each use, because completion callbacks run later, when the gameplay screen may
// be gone; the result is then null.
std::shared_ptr<PlayState> screen() {
    return PlayState::instance.lock();
}

// Standard completion: the scripts hear it first, then the tag goes, unless a newer tween took it.
void storeTween(const std::string& tag, const std::shared_ptr<FlxTween>& tween) {
    // Storing replaces the entry without stopping the tween in it. Callers therefore cancel the
    // tag first, through tweenShit() or cancelTween(); otherwise the old tween would run on with
    // no tag to cancel it by.
    if (auto s = screen()) s->modchartTweens[tag] = tween;
}

// The pointer serves only for comparison. If a script has started another tween under the same
// tag, the entry holds a different object and must stay.
void forgetTween(const std::string& tag, const FlxTween* tween) {
    auto s = screen();
    if (!s) return;
    auto it = s->modchartTweens.find(tag);
    if (it != s->modchartTweens.end() && it->second.get() == tween) s->modchartTweens.erase(it);
}

TweenOptions standardOptions(const std::string& tag, const std::string& ease) {
    TweenOptions options;
    options.ease = KovarLua::getFlxEaseByString(ease);
    // The tag is captured by value, since the caller's string is gone by the time the tween
    // completes. During the script callback the finished tween is still stored under its tag.
    options.onComplete = [tag](FlxTween& tween) {
        if (auto s = screen()) s->callOnLuas("onTweenCompleted", {tag});
        forgetTween(tag, &tween);
    };
    return options;
}

void startFieldTween(const std::string& tag, const Dynamic& object, const char* field, double value,
                     double duration, const std::string& ease) {
    auto target = object.asObject<talvi::Reflectable>();
    // A path that leads to a plain value, such as a number, has no fields to tween, so nothing
    // starts. The tag's earlier tween has already been cancelled by then.
    if (!target) return;
    auto tween = FlxTween::tween(target, {{field, value}}, duration, standardOptions(tag, ease));
    storeTween(tag, tween);
}

// One body for all the numeric rows: Field picks the property, so doTweenX is doTween<kX>.
template <const char* Field>
void doTween(KovarLua& host, Text tagText, Text pathText, Number value, Number duration, Text ease) {
    const std::string &tag = tagText.value, &path = pathText.value;
    // tweenShit() cancels the tag's running tween before it resolves the path, so a wrong path
    // still stops the old tween.
    Dynamic object = host.tweenShit(tag, path);
    if (object.isNullish()) {
        host.luaTrace("Couldnt find object: " + path);
        return;
    }
    startFieldTween(tag, object, Field, value.value, duration.value, ease.value);
}

// Named arrays, because string literals can't be template arguments.
constexpr char kX[] = "x", kY[] = "y", kAngle[] = "angle", kAlpha[] = "alpha", kZoom[] = "zoom";

void doTweenColor(KovarLua& host, Text tagText, Text pathText, Text color, Number duration, Text ease) {
    const std::string &tag = tagText.value, &path = pathText.value;
    Dynamic object = host.tweenShit(tag, path);
    if (object.isNullish()) {
        host.luaTrace("Couldnt find object: " + path);
        return;
    }
    const uint32_t to = colorFromText(color.value);
    const double alpha = talvi::getField(object, "alpha").asFloat();
    // The object's alpha from 0 to 1 becomes the top byte: 0.5 gives 127.5, rounded to 128 (0x80).
    // The clamp keeps it to one byte, so an alpha of 2 gives 255 and not 510.
    const auto top = uint32_t(std::clamp(std::lround(alpha * 255), 0L, 255L));
    // The colour field supplies only its low 24 bits, and the alpha byte goes above them. White at
    // half alpha starts from 0x80FFFFFF.
    const uint32_t from = (uint32_t(talvi::getField(object, "color").asInt()) & 0xFFFFFF) | (top << 24);
    TweenOptions options;
    options.ease = KovarLua::getFlxEaseByString(ease.value);
    // Colour completion: the tag goes first, so a tween started in the callback keeps it.
    options.onComplete = [tag](FlxTween& tween) {
        // This is the reverse of standardOptions(): when the script is called, the tag is already
        // free.
        forgetTween(tag, &tween);
        if (auto s = screen()) s->callOnLuas("onTweenCompleted", {tag});
    };
    auto tween = FlxTween::color(object.asObject<FlxSprite>(), duration.value, from, to, options);
    storeTween(tag, tween);
}

template <const char* Field>
void noteTween(KovarLua&, Text tagText, Whole note, Number value, Number duration, Text ease) {
    const std::string& tag = tagText.value;
    // This row doesn't go through tweenShit(), so it has to free the tag itself.
    KovarLua::cancelTween(tag);
    // Negative numbers become 0 and large ones wrap around the strum count: with 8 strums, -3
    // picks 0 and 9 picks 1. The empty check below also keeps the modulo from dividing by zero.
    const int receptor = std::max(0, note.value);
    auto s = screen();
    if (!s || !s->strumLineNotes || s->strumLineNotes->members.empty()) return;
    const auto& members = s->strumLineNotes->members;
    auto strum = members[size_t(receptor) % members.size()];
    if (!strum) return;
    startFieldTween(tag, Dynamic(strum), Field, value.value, duration.value, ease.value);
}

void cancelTween(KovarLua&, Text tag) {
    KovarLua::cancelTween(tag.value);
}

// Without its optional arguments the timer runs once, after a time of 1.
void runTimer(KovarLua&, Text tagText, NumberOr<1> timeArg, WholeOr<1> loopsArg) {
    const std::string& tag = tagText.value;
    const double time = timeArg.value;
    const int loops = loopsArg.value;
    // A running timer under the same tag is stopped first; replacing its map entry would leave it
    // without a tag to cancel it by.
    KovarLua::cancelTimer(tag);
    auto s = screen();
    if (!s) return;
    auto timer = std::make_shared<FlxTimer>();
    std::weak_ptr<FlxTimer> weak = timer;
    timer->start(
        time,
        [tag](FlxTimer& t) {
            auto owner = screen();
            if (!owner) return;
            // Only the last loop of a counted timer releases the tag; with loops at 0 the entry
            // stays until it is cancelled or replaced. The release comes before the script call,
            // so a timer that the script starts under the same tag keeps its entry. The pointer
            // comparison spares an entry that belongs to another timer.
            if (t.loops > 0 && t.loopsLeft() <= 0) {
                auto it = owner->modchartTimers.find(tag);
                if (it != owner->modchartTimers.end() && it->second.get() == &t)
                    owner->modchartTimers.erase(it);
            }
            // This runs on each loop, not just at the end: a timer with 3 loops calls the scripts
            // three times, with 2, 1 and 0 loops left.
            owner->callOnLuas("onTimerCompleted", {tag, t.loops, t.loopsLeft()});
        },
        loops);
    s->modchartTimers[tag] = timer;
}

void cancelTimer(KovarLua&, Text tag) {
    KovarLua::cancelTimer(tag.value);
}

} // namespace

void addTweenRows(Rows& rows) {
    // The x, y, angle and alpha rows exist for both objects and strums; zoom and colour exist for
    // objects only.
    rows.insert({
        {"doTweenX", typed<doTween<kX>>},
        {"doTweenY", typed<doTween<kY>>},
        {"doTweenAngle", typed<doTween<kAngle>>},
        {"doTweenAlpha", typed<doTween<kAlpha>>},
        {"doTweenZoom", typed<doTween<kZoom>>},
        {"doTweenColor", typed<doTweenColor>},
        {"noteTweenX", typed<noteTween<kX>>},
        {"noteTweenY", typed<noteTween<kY>>},
        {"noteTweenAngle", typed<noteTween<kAngle>>},
        {"noteTweenAlpha", typed<noteTween<kAlpha>>},
        {"cancelTween", typed<cancelTween>},
        {"runTimer", typed<runTimer>},
        {"cancelTimer", typed<cancelTimer>},
    });
}

} // namespace kovar

// Does two jobs for the object tweens: frees the tag, then follows a dotted path to the object to
// be tweened. Callers must check the result for a nullish value before using it.
Dynamic KovarLua::tweenShit(const std::string& tag, const std::string& path) {
    cancelTween(tag);
    // Spaces are dropped throughout the path, so "boyfriend . scale" reads the same as
    // "boyfriend.scale".
    std::string compact;
    for (char c : path)
        if (c != ' ') compact += c;
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        size_t dot = compact.find('.', start);
        // At least one piece is always pushed, even for an empty path, so names[0] below exists.
        names.push_back(compact.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    Dynamic object;
    // Only the first piece can be a tag, and a tag wins over a screen field of the same name. The
    // remaining pieces are read as fields, each from the object before it: "bg.scale" takes the
    // sprite tagged "bg", then its scale.
    if (auto sprite = kovar::taggedSprite(names[0]))
        object = Dynamic(sprite);
    else
        object = talvi::getField(kovar::targetScreen(), names[0]);
    for (size_t i = 1; i < names.size(); ++i)
        object = talvi::getField(object, names[i]);
    return object;
}

void KovarLua::cancelTween(const std::string& tag) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    auto it = s->modchartTweens.find(tag);
    if (it == s->modchartTweens.end()) return;
    // The tween is copied out and its entry erased before cancel(), so the tag is already free
    // when cancel() runs and the copy keeps the tween alive for the call.
    auto tween = it->second;
    s->modchartTweens.erase(it);
    if (tween) tween->cancel();
}

void KovarLua::cancelTimer(const std::string& tag) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    auto it = s->modchartTimers.find(tag);
    if (it == s->modchartTimers.end()) return;
    // The same order as in cancelTween(): take the timer out of the map first, then end it.
    auto timer = it->second;
    s->modchartTimers.erase(it);
    if (timer) timer->destroy();
}

EaseFunction KovarLua::getFlxEaseByString(const std::string& name) {
    // Built once, on the first call. The search compares against a trimmed, lowercase key, so a
    // new entry has to be written in lowercase to be found.
    static const std::vector<std::pair<std::string, EaseFunction>> table = {
        {"backin", FlxEase::backIn},
        {"backinout", FlxEase::backInOut},
        {"backout", FlxEase::backOut},
        {"bouncein", FlxEase::bounceIn},
        {"bounceinout", FlxEase::bounceInOut},
        {"bounceout", FlxEase::bounceOut},
        {"circin", FlxEase::circIn},
        {"circinout", FlxEase::circInOut},
        {"circout", FlxEase::circOut},
        {"cubein", FlxEase::cubeIn},
        {"cubeinout", FlxEase::cubeInOut},
        {"cubeout", FlxEase::cubeOut},
        {"elasticin", FlxEase::elasticIn},
        {"elasticinout", FlxEase::elasticInOut},
        {"elasticout", FlxEase::elasticOut},
        {"expoin", FlxEase::expoIn},
        {"expoinout", FlxEase::expoInOut},
        {"expoout", FlxEase::expoOut},
        {"quadin", FlxEase::quadIn},
        {"quadinout", FlxEase::quadInOut},
        {"quadout", FlxEase::quadOut},
        {"quartin", FlxEase::quartIn},
        {"quartinout", FlxEase::quartInOut},
        {"quartout", FlxEase::quartOut},
        {"quintin", FlxEase::quintIn},
        {"quintinout", FlxEase::quintInOut},
        {"quintout", FlxEase::quintOut},
        {"sinein", FlxEase::sineIn},
        {"sineinout", FlxEase::sineInOut},
        {"sineout", FlxEase::sineOut},
        {"smoothstepin", FlxEase::smoothStepIn},
        {"smoothstepinout", FlxEase::smoothStepInOut},
        {"smoothstepout", FlxEase::smoothStepOut},
        {"smootherstepin", FlxEase::smootherStepIn},
        {"smootherstepinout", FlxEase::smootherStepInOut},
        {"smootherstepout", FlxEase::smootherStepOut},
    };
    auto isTrimmed = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::string key = name;
    while (!key.empty() && isTrimmed(key.back()))
        key.pop_back();
    size_t first = 0;
    while (first < key.size() && isTrimmed(key[first]))
        ++first;
    key.erase(0, first);
    // With the trimming above, " QuadOut " becomes "quadout". The unsigned char parameter matters
    // because tolower() is undefined for negative values, which a plain char can hold.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [n, fn] : table)
        if (n == key) return fn;
    // An unknown name isn't reported. A missing argument arrives as the text "null" and ends up
    // here too.
    return FlxEase::linear;
}
