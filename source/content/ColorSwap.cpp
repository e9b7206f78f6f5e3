/*
 * Recolours sprites through a shared fragment program that turns each pixel to HSV, applies three
 * shifts and turns it back. ColorSwap keeps a copy of each amount for its getters and writes the
 * same number into slot 0, 1 or 2 of uTime, which the program reads as hue, saturation and
 * brightness. The source and its parse are made once and serve every ColorSwapShader.
 */
#include "content/ColorSwap.h"

#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

namespace {
// Colour conversions of the hexcone model in branch-free form.
const char* const kFragment = R"glsl(
#pragma header

uniform vec3 uTime;
uniform bool awesomeOutline;

vec3 rgb2hsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv2rgb(vec3 c) {
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

void main() {
    vec4 color = flixel_texture2D(bitmap, openfl_TextureCoordv);
    vec3 hsv = rgb2hsv(color.rgb);
    hsv.x = hsv.x + uTime.x;
    hsv.y = clamp(hsv.y + uTime.y, 0.0, 1.0);
    hsv.z = hsv.z * (1.0 + uTime.z);
    color = vec4(hsv2rgb(hsv), color.a);

    if (awesomeOutline && color.a <= 0.5) {
        vec2 d = vec2(3.0 / openfl_TextureSize.x, 3.0 / openfl_TextureSize.y);
        vec2 uv = openfl_TextureCoordv;
        if (flixel_texture2D(bitmap, vec2(uv.x + d.x, uv.y)).a != 0.0 ||
            flixel_texture2D(bitmap, vec2(uv.x - d.x, uv.y)).a != 0.0 ||
            flixel_texture2D(bitmap, vec2(uv.x, uv.y + d.y)).a != 0.0 ||
            flixel_texture2D(bitmap, vec2(uv.x, uv.y - d.y)).a != 0.0)
            color = vec4(1.0, 1.0, 1.0, 1.0);
    }
    gl_FragColor = color;
}
)glsl";

void storeValues(FlxShaderParameter& p, const Dynamic& v) {
    // The list is replaced, not merged, so a short one leaves fewer values than before; [true] is
    // stored as 1.0.
    p.value.clear();
    for (const Dynamic& e : v.elements())
        p.value.push_back(e.isBool() ? (e.asBool() ? 1.0 : 0.0) : e.asFloat());
}
} // namespace

const std::string& ColorSwapShader::fragmentSource() {
    static const std::string source = kFragment;
    return source;
}

// The values differ from note to note (lane colours, hurt notes): they travel with each sprite so
// that notes still draw in one batch.
ColorSwapShader::ColorSwapShader() : FlxGraphicsShader(parsed()) {}

const std::shared_ptr<const FlxGraphicsShader::Parsed>& ColorSwapShader::parsed() {
    // Renaming a uniform means changing it in the program text, in this list and in the param()
    // lookups of the class.
    static const auto p = FlxGraphicsShader::parse(fragmentSource(), "", {"uTime", "awesomeOutline"});
    return p;
}

// Writes through these properties change the shader alone: hue(), saturation() and brightness() go
// on returning what the setters last stored.
void ColorSwapShader::registerType(talvi::TypeBuilder<ColorSwapShader>& type) {
    // The parameters themselves (scripts write `uTime.value`); a list written to the name fills the value.
    type.name("ColorSwapShader")
        .property(
            "uTime", [](ColorSwapShader& s) -> FlxShaderParameter& { return s.uTime(); },
            [](ColorSwapShader& s, const Dynamic& v) { storeValues(s.uTime(), v); })
        .property(
            "awesomeOutline", [](ColorSwapShader& s) -> FlxShaderParameter& { return s.awesomeOutline(); },
            [](ColorSwapShader& s, const Dynamic& v) { storeValues(s.awesomeOutline(), v); });
}

ColorSwap::ColorSwap() : shader(std::make_shared<ColorSwapShader>()) {
    shader->uTime().value = {0, 0, 0};
    shader->awesomeOutline().value = {0};
}

void ColorSwap::store(size_t index, double value) {
    auto& v = shader->uTime().value;
    // A script may have written a shorter list to uTime. If it holds {0.5} and brightness becomes
    // 0.2, the gap is filled and the result is {0.5, 0, 0.2}.
    if (v.size() <= index) v.resize(index + 1, 0);
    v[index] = value;
}

// Not wrapped here: the program takes the fractional part, so 1.25 gives the same hue as 0.25.
double ColorSwap::set_hue(double value) {
    hue_ = value;
    store(0, value);
    return value;
}
// The program clamps the sum with the pixel's own saturation to 0..1, so -1 always gives grey.
double ColorSwap::set_saturation(double value) {
    saturation_ = value;
    store(1, value);
    return value;
}
// Scales by 1 + value: 0.5 makes 1.5 times as bright and -1 gives black.
double ColorSwap::set_brightness(double value) {
    brightness_ = value;
    store(2, value);
    return value;
}
void ColorSwap::set(double h, double s, double b) {
    set_hue(h);
    set_saturation(s);
    set_brightness(b);
}

void ColorSwap::registerType(talvi::TypeBuilder<ColorSwap>& type) {
    type.name("ColorSwap")
        .field("shader", &ColorSwap::shader)
        .property("hue", &ColorSwap::hue, &ColorSwap::set_hue)
        .property("saturation", &ColorSwap::saturation, &ColorSwap::set_saturation)
        .property("brightness", &ColorSwap::brightness, &ColorSwap::set_brightness)
        .method("set_hue", &ColorSwap::set_hue)
        .method("set_saturation", &ColorSwap::set_saturation)
        .method("set_brightness", &ColorSwap::set_brightness);
}
