#pragma once
#include "engine/display/FlxGraphicsShader.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>

// Distortion patterns, numbered as the shader expects them.
enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };

// Moves a sprite's texture coordinates along sine waves; the sprite's alpha and colour transform are
// not applied to the result.
class WiggleShader : public FlxGraphicsShader {
    TALVI_REFLECT(WiggleShader, FlxGraphicsShader)

    WiggleShader();
    static const std::string& fragmentSource();
};

// Owns one wiggle shader, keeps its parameters and advances its time.
class WiggleEffect : public talvi::Reflectable {
    TALVI_REFLECT(WiggleEffect)

    WiggleEffect();

    std::shared_ptr<WiggleShader> shader;

    WiggleEffectType effectType() const { return effectType_; }
    double waveSpeed() const { return waveSpeed_; }
    double waveFrequency() const { return waveFrequency_; }
    double waveAmplitude() const { return waveAmplitude_; }

    void update(double elapsed);
    void setValue(double value);
    WiggleEffectType set_effectType(WiggleEffectType value);
    double set_waveSpeed(double value);
    double set_waveFrequency(double value);
    double set_waveAmplitude(double value);

  private:
    WiggleEffectType effectType_ = WiggleEffectType::DREAMY;
    double waveSpeed_ = 0, waveFrequency_ = 0, waveAmplitude_ = 0;
};

// The enumeration's constants by name ("WiggleEffectType.FLAG").
struct WiggleEffectTypes {
    TALVI_REFLECT_STRUCT(WiggleEffectTypes)
};
