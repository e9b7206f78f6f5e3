/*
 * Distorts a sprite's texture with moving sine waves. WiggleShader holds the fragment program and
 * exposes its uniforms to scripts, while WiggleEffect owns one such shader and keeps its own copy
 * of the settings. Each setter writes both the copy and the uniform, so changes should go through
 * the setters to keep the two equal. The waves move only while update is called, because it alone
 * adds elapsed time to uTime.
 */
#include "content/WiggleEffect.h"

#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

namespace {
// sineWave shifts the coordinate at which the texture is read. Dreamy moves x by a wave along y,
// wavy moves y by a wave along x, the heat waves move an axis by a wave along itself, and flag
// moves both. Coordinates run from 0 to 1, so an amplitude of 0.1 shifts by at most a tenth of the
// texture. An effectType that matches no branch draws the image unchanged.
const char* const kFragment = R"glsl(
#pragma header

uniform float uTime;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

vec2 sineWave(vec2 pt) {
    float x = 0.0;
    float y = 0.0;
    float phase = uTime * uSpeed;
    if (effectType == EFFECT_TYPE_DREAMY) {
        pt.x = pt.x + sin(pt.y * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_WAVY) {
        pt.y = pt.y + sin(pt.x * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
        x = sin(pt.x * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
        y = sin(pt.y * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_FLAG) {
        y = sin(pt.y * uFrequency + 10.0 * pt.x + phase) * uWaveAmplitude;
        x = sin(pt.x * uFrequency + 5.0 * pt.y + phase) * uWaveAmplitude;
    }
    return vec2(pt.x + x, pt.y + y);
}

void main() {
    gl_FragColor = texture2D(bitmap, sineWave(openfl_TextureCoordv));
}
)glsl";

// Numbers must match the EFFECT_TYPE constants in the shader text. Anything outside 0 to 4 becomes
// -1, which matches no branch there.
int patternNumber(WiggleEffectType t) {
    int n = static_cast<int>(t);
    return n >= 0 && n <= 4 ? n : -1;
}
} // namespace

const std::string& WiggleShader::fragmentSource() {
    // Built once on first use, so the returned reference stays valid for later callers.
    static const std::string source = kFragment;
    return source;
}

WiggleShader::WiggleShader() : FlxGraphicsShader(fragmentSource()) {}

void WiggleShader::registerType(talvi::TypeBuilder<WiggleShader>& type) {
    type.name("WiggleShader");
    // The parameters themselves (scripts write `uTime.value`); a list written to the name fills the value.
    for (const char* name : {"uTime", "effectType", "uSpeed", "uFrequency", "uWaveAmplitude"}) {
        // The accessors outlive this loop, so each captures its own copy of the name.
        std::string n = name;
        type.property(
            n, [n](WiggleShader& s) -> FlxShaderParameter& { return *s.param(n); },
            [n](WiggleShader& s, const Dynamic& v) {
                // The whole list is converted to numbers first and then replaces the old value in
                // one step.
                std::vector<double> values;
                for (const Dynamic& e : v.elements())
                    values.push_back(e.asFloat());
                s.setFloatArray(n, std::move(values));
            });
    }
}

WiggleEffect::WiggleEffect() : shader(std::make_shared<WiggleShader>()) {
    // Gives the clock a defined start. The other uniforms are not written until their setters run.
    shader->setFloat("uTime", 0);
}

void WiggleEffect::update(double elapsed) {
    auto* t = shader->param("uTime");
    if (!t) return;
    // A script can write an empty list to uTime, so element 0 is created before it is used. From
    // 0.5, a step of 0.016 gives 0.516.
    if (t->value.empty()) t->value.push_back(0);
    t->value[0] += elapsed;
}

// Jumps the clock to the given time, and later updates count on from there.
void WiggleEffect::setValue(double value) {
    shader->setFloat("uTime", value);
}

WiggleEffectType WiggleEffect::set_effectType(WiggleEffectType value) {
    // The member keeps the value as given, while the shader gets the number checked by
    // patternNumber.
    effectType_ = value;
    shader->setInt("effectType", patternNumber(value));
    return value;
}
// The phase is time multiplied by speed, so a change while running makes the wave jump: at uTime
// 10, going from 2 to 3 moves the phase from 20 to 30.
double WiggleEffect::set_waveSpeed(double value) {
    waveSpeed_ = value;
    shader->setFloat("uSpeed", value);
    return value;
}
// Multiplies the texture coordinate inside the sine, so about 6.28 puts one full wave across the
// texture.
double WiggleEffect::set_waveFrequency(double value) {
    waveFrequency_ = value;
    shader->setFloat("uFrequency", value);
    return value;
}
// The largest shift in texture coordinates; 0 switches the distortion off.
double WiggleEffect::set_waveAmplitude(double value) {
    waveAmplitude_ = value;
    shader->setFloat("uWaveAmplitude", value);
    return value;
}

void WiggleEffect::registerType(talvi::TypeBuilder<WiggleEffect>& type) {
    // The setters are registered both as property writers and as methods, so either way of writing
    // from a script updates the member and the uniform.
    type.name("WiggleEffect")
        .field("shader", &WiggleEffect::shader)
        .property("effectType", &WiggleEffect::effectType, &WiggleEffect::set_effectType)
        .property("waveSpeed", &WiggleEffect::waveSpeed, &WiggleEffect::set_waveSpeed)
        .property("waveFrequency", &WiggleEffect::waveFrequency, &WiggleEffect::set_waveFrequency)
        .property("waveAmplitude", &WiggleEffect::waveAmplitude, &WiggleEffect::set_waveAmplitude)
        .method("update", &WiggleEffect::update)
        .method("setValue", &WiggleEffect::setValue)
        .method("set_effectType", &WiggleEffect::set_effectType)
        .method("set_waveSpeed", &WiggleEffect::set_waveSpeed)
        .method("set_waveFrequency", &WiggleEffect::set_waveFrequency)
        .method("set_waveAmplitude", &WiggleEffect::set_waveAmplitude);
}

// Gives scripts the effect types as plain integers. The properties have getters but no setters.
void WiggleEffectTypes::registerType(talvi::TypeBuilder<WiggleEffectTypes>& type) {
    type.name("WiggleEffectType")
        .flags(talvi::TypeEnum)
        .staticProperty("DREAMY", [] { return static_cast<int>(WiggleEffectType::DREAMY); })
        .staticProperty("WAVY", [] { return static_cast<int>(WiggleEffectType::WAVY); })
        .staticProperty("HEAT_WAVE_HORIZONTAL",
                        [] { return static_cast<int>(WiggleEffectType::HEAT_WAVE_HORIZONTAL); })
        .staticProperty("HEAT_WAVE_VERTICAL",
                        [] { return static_cast<int>(WiggleEffectType::HEAT_WAVE_VERTICAL); })
        .staticProperty("FLAG", [] { return static_cast<int>(WiggleEffectType::FLAG); });
}
