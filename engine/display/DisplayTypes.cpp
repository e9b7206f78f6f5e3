// By-name surface of the display classes (scripts and menus reach sprites, texts and cameras by name).
#include "engine/display/BlendModes.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"

using talvi::Dynamic;
using Args = std::span<const Dynamic>;

namespace {
// Colours are 32-bit ARGB; by name they read as the signed 32-bit number scripts use.
int32_t colorOut(uint32_t c) {
    return static_cast<int32_t>(c);
}
uint32_t colorIn(const Dynamic& v) {
    int64_t n = v.isInt() ? v.asInt() : static_cast<int64_t>(v.asFloat());
    return static_cast<uint32_t>(n);
}
double num(Args a, size_t i, double fallback) {
    return i < a.size() && a[i].isNumber() ? a[i].asFloat() : fallback;
}
bool flag(Args a, size_t i, bool fallback) {
    return i < a.size() && !a[i].isNull() ? a[i].asBool() : fallback;
}
std::string text(Args a, size_t i) {
    return i < a.size() && !a[i].isNull() ? a[i].toString() : std::string();
}
} // namespace

void FlxAnimation::registerType(talvi::TypeBuilder<FlxAnimation>& t) {
    t.name("flixel.animation.FlxAnimation")
        .field("name", &FlxAnimation::name)
        .field("frames", &FlxAnimation::frames)
        .field("frameRate", &FlxAnimation::frameRate)
        .field("curFrame", &FlxAnimation::curFrame)
        .field("looped", &FlxAnimation::looped)
        .field("reversed", &FlxAnimation::reversed)
        .field("paused", &FlxAnimation::paused)
        .field("finished", &FlxAnimation::finished)
        .field("flipX", &FlxAnimation::flipX)
        .field("flipY", &FlxAnimation::flipY)
        .field("loopPoint", &FlxAnimation::loopPoint)
        .property("numFrames", &FlxAnimation::numFrames);
}

void FlxAnimationController::registerType(talvi::TypeBuilder<FlxAnimationController>& t) {
    using C = FlxAnimationController;
    t.name("flixel.animation.FlxAnimationController")
        .field("curAnim", &C::curAnim)
        .property("name", &C::name)
        .property("finished", &C::finished)
        .property("paused", &C::paused)
        .property("numFrames", &C::numFrames)
        .property("frameIndex", &C::getFrameIndex, &C::setFrameIndex)
        .method("play",
                [](C& c, Args a) -> Dynamic {
                    c.play(text(a, 0), flag(a, 1, false), flag(a, 2, false), int(num(a, 3, 0)));
                    return {};
                })
        .method("addByPrefix",
                [](C& c, Args a) -> Dynamic {
                    c.addByPrefix(text(a, 0), text(a, 1), num(a, 2, 30), flag(a, 3, true), flag(a, 4, false),
                                  flag(a, 5, false));
                    return {};
                })
        .method("addByIndices",
                [](C& c, Args a) -> Dynamic {
                    std::vector<int> idx;
                    if (a.size() > 2 && a[2].isArray())
                        for (auto& e : a[2].elements())
                            idx.push_back(int(e.asFloat()));
                    c.addByIndices(text(a, 0), text(a, 1), idx, text(a, 3), num(a, 4, 30), flag(a, 5, true),
                                   flag(a, 6, false), flag(a, 7, false));
                    return {};
                })
        .method("add",
                [](C& c, Args a) -> Dynamic {
                    std::vector<int> frames;
                    if (a.size() > 1 && a[1].isArray())
                        for (auto& e : a[1].elements())
                            frames.push_back(int(e.asFloat()));
                    c.add(text(a, 0), frames, num(a, 2, 30), flag(a, 3, true), flag(a, 4, false),
                          flag(a, 5, false));
                    return {};
                })
        .method("exists", &C::exists)
        .method("getByName", &C::getByName)
        .method("remove", &C::remove)
        .method("stop", &C::stop)
        .method("pause", &C::pause)
        .method("resume", &C::resume)
        .method("reset", &C::reset)
        .method("finish", &C::finish);
}

void FlxSprite::registerType(talvi::TypeBuilder<FlxSprite>& t) {
    t.name("flixel.FlxSprite")
        .flags(talvi::TypeSprite)
        .field("animation", &FlxSprite::animation)
        .field("frameWidth", &FlxSprite::frameWidth)
        .field("frameHeight", &FlxSprite::frameHeight)
        .field("offset", &FlxSprite::offset)
        .field("origin", &FlxSprite::origin)
        .field("scale", &FlxSprite::scale)
        .property(
            "alpha", [](FlxSprite& s) { return s.alpha.get(); },
            [](FlxSprite& s, const Dynamic& v) { s.alpha = v.asFloat(); })
        .property(
            "color", [](FlxSprite& s) { return colorOut(s.color | 0xFF000000); },
            [](FlxSprite& s, const Dynamic& v) { s.color = colorIn(v) & 0xFFFFFF; })
        .field("flipX", &FlxSprite::flipX)
        .field("flipY", &FlxSprite::flipY)
        .field("antialiasing", &FlxSprite::antialiasing)
        .property(
            "blend", [](FlxSprite& s) { return talvi::blendModeNumber(s.blend); },
            [](FlxSprite& s, const Dynamic& v) {
                s.blend = v.isString() ? talvi::blendModeFromName(v.toString())
                                       : talvi::blendModeFromNumber(int(v.asFloat()));
            })
        .field("shader", &FlxSprite::shader)
        .property("numFrames", &FlxSprite::numFrames)
        .method("loadGraphic",
                [](FlxSprite& s, Args a) -> Dynamic {
                    s.loadGraphic(text(a, 0), flag(a, 1, false), int(num(a, 2, 0)), int(num(a, 3, 0)),
                                  flag(a, 4, false), text(a, 5));
                    return {};
                })
        .method("makeGraphic",
                [](FlxSprite& s, Args a) -> Dynamic {
                    s.makeGraphic(int(num(a, 0, 0)), int(num(a, 1, 0)),
                                  a.size() > 2 ? colorIn(a[2]) : FlxColor::WHITE, flag(a, 3, false),
                                  text(a, 4));
                    return {};
                })
        .method("setGraphicSize", &FlxSprite::setGraphicSize)
        .method("updateHitbox", &FlxSprite::updateHitbox)
        .method("centerOffsets", &FlxSprite::centerOffsets)
        .method("centerOrigin", &FlxSprite::centerOrigin)
        .method("screenCenter", [](FlxSprite& s, Args a) -> Dynamic {
            s.screenCenter(a.empty() || a[0].isNull() ? FlxAxes::XY : FlxAxes(int(a[0].asFloat())));
            return {};
        });
}

void FlxText::registerType(talvi::TypeBuilder<FlxText>& t) {
    t.name("flixel.text.FlxText")
        .property("text", &FlxText::text,
                  [](FlxText& x, const Dynamic& v) { x.setText(v.isNull() ? "" : v.toString()); })
        .property("size", &FlxText::size, &FlxText::setSize)
        .property("font", &FlxText::font, [](FlxText& x, const Dynamic& v) { x.setFont(v.toString()); })
        .property("fieldWidth", &FlxText::fieldWidth, &FlxText::setFieldWidth)
        .property("wordWrap", &FlxText::wordWrap, &FlxText::setWordWrap)
        .property("borderSize", &FlxText::borderSize, &FlxText::setBorderSize)
        .property(
            "borderColor", [](FlxText& x) { return colorOut(x.borderColor); },
            [](FlxText& x, const Dynamic& v) { x.borderColor = colorIn(v); })
        .property(
            "alignment",
            [](FlxText& x) {
                switch (x.alignment()) {
                case FlxTextAlign::CENTER:
                    return std::string("center");
                case FlxTextAlign::RIGHT:
                    return std::string("right");
                case FlxTextAlign::JUSTIFY:
                    return std::string("justify");
                default:
                    return std::string("left");
                }
            },
            [](FlxText& x, const Dynamic& v) { x.setAlignment(flxTextAlignFromString(v.toString())); });
}

void FlxBar::registerType(talvi::TypeBuilder<FlxBar>& t) {
    t.name("flixel.ui.FlxBar")
        .property("value", &FlxBar::value, &FlxBar::setValue)
        .property("percent", &FlxBar::percent, &FlxBar::setPercent)
        .property("min", &FlxBar::min)
        .property("max", &FlxBar::max)
        .field("numDivisions", &FlxBar::numDivisions)
        .method("setRange", &FlxBar::setRange)
        .method("createFilledBar", [](FlxBar& b, Args a) -> Dynamic {
            b.createFilledBar(a.size() > 0 ? colorIn(a[0]) : 0, a.size() > 1 ? colorIn(a[1]) : 0,
                              flag(a, 2, false), a.size() > 3 ? colorIn(a[3]) : FlxColor::WHITE);
            return {};
        });
}

void FlxBackdrop::registerType(talvi::TypeBuilder<FlxBackdrop>& t) {
    t.name("flixel.addons.display.FlxBackdrop").field("spacing", &FlxBackdrop::spacing);
}

void FlxCamera::registerType(talvi::TypeBuilder<FlxCamera>& t) {
    t.name("flixel.FlxCamera")
        .field("x", &FlxCamera::x)
        .field("y", &FlxCamera::y)
        .field("width", &FlxCamera::width)
        .field("height", &FlxCamera::height)
        .field("zoom", &FlxCamera::zoom)
        .field("angle", &FlxCamera::angle)
        .field("alpha", &FlxCamera::alpha)
        .field("scroll", &FlxCamera::scroll)
        .field("targetOffset", &FlxCamera::targetOffset)
        .field("followLerp", &FlxCamera::followLerp)
        .property(
            "bgColor", [](FlxCamera& c) { return colorOut(c.bgColor); },
            [](FlxCamera& c, const Dynamic& v) { c.bgColor = colorIn(v); })
        .method("shake",
                [](FlxCamera& c, Args a) -> Dynamic {
                    c.shake(num(a, 0, 0.05), num(a, 1, 0.5), nullptr, flag(a, 3, true));
                    return {};
                })
        .method("flash",
                [](FlxCamera& c, Args a) -> Dynamic {
                    c.flash(a.size() > 0 && !a[0].isNull() ? colorIn(a[0]) : FlxColor::WHITE, num(a, 1, 1),
                            nullptr, flag(a, 3, false));
                    return {};
                })
        .method("fade",
                [](FlxCamera& c, Args a) -> Dynamic {
                    c.fade(a.size() > 0 && !a[0].isNull() ? colorIn(a[0]) : FlxColor::BLACK, num(a, 1, 1),
                           flag(a, 2, false), nullptr, flag(a, 4, false));
                    return {};
                })
        .method("stopFX", &FlxCamera::stopFX);
}

void FlxShaderParameter::registerType(talvi::TypeBuilder<FlxShaderParameter>& t) {
    t.name("openfl.display.ShaderParameter")
        .field("name", &FlxShaderParameter::name)
        .field("type", &FlxShaderParameter::type)
        .field("value", &FlxShaderParameter::value);
}

void FlxGraphicsShader::registerType(talvi::TypeBuilder<FlxGraphicsShader>& t) {
    t.name("flixel.graphics.tile.FlxGraphicsShader")
        .property("glFragmentSource", &FlxGraphicsShader::glFragmentSource)
        .property("glVertexSource", &FlxGraphicsShader::glVertexSource);
    // Parameters are reached by their uniform names (`shader.uTime.value`) through the type that a
    // subclass registers; this base offers the lookup by name.
}

namespace {
void registerDisplayClasses() {
    talvi::registerClass<FlxSprite>("flixel.FlxSprite");
    talvi::registerClass<FlxText>("flixel.text.FlxText");
    talvi::registerClass<FlxBar>("flixel.ui.FlxBar");
    talvi::registerClass<FlxBackdrop>("flixel.addons.display.FlxBackdrop");
    talvi::registerClass<FlxCamera>("flixel.FlxCamera");
    talvi::registerClass<FlxSpriteGroup>("flixel.group.FlxSpriteGroup");
    talvi::registerClass<FlxGroup>("flixel.group.FlxGroup");
    talvi::registerClass<FlxGraphicsShader>("flixel.graphics.tile.FlxGraphicsShader");
    FlxG::addReflectionExtension(
        [](talvi::TypeBuilder<FlxG>& t) { t.staticProperty("camera", [] { return FlxG::camera; }); });
}
// Linked with FlxSprite (its typeInfo needs this file), so present wherever sprites are.
const bool registered = (talvi::addTypeRegistrar(&registerDisplayClasses), true);
} // namespace
