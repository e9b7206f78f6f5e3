#pragma once
#include "engine/display/FlxGraphicsShader.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>

// Recolours sprites in HSV: hue shift in turns, saturation shift, brightness factor 1 + shift; with
// awesomeOutline, nearly transparent pixels next to opaque ones turn white.
class ColorSwapShader : public FlxGraphicsShader {
    TALVI_REFLECT(ColorSwapShader, FlxGraphicsShader)

    ColorSwapShader();

    // The one fragment program every colour swap shares (so equal values batch together).
    static const std::string& fragmentSource();
    // Its parse, made once: a chart builds a colour swap for every note.
    static const std::shared_ptr<const FlxGraphicsShader::Parsed>& parsed();

    // [hue, saturation, brightness] shifts.
    FlxShaderParameter& uTime() { return *param("uTime"); }
    FlxShaderParameter& awesomeOutline() { return *param("awesomeOutline"); }

    // No shift and no outline is the picture itself.
    bool zeroValuesDrawUnchanged() const override { return true; }
};

// The three shift amounts of one shader. Sprites are recoloured by sharing its `shader`; each write
// through a setter reaches the shader at once.
class ColorSwap : public talvi::Reflectable {
    TALVI_REFLECT(ColorSwap)

    ColorSwap();

    std::shared_ptr<ColorSwapShader> shader;

    double hue() const { return hue_; }
    double saturation() const { return saturation_; }
    double brightness() const { return brightness_; }
    double set_hue(double value);
    double set_saturation(double value);
    double set_brightness(double value);
    // All three at once (the colour rows of the note colour setting).
    void set(double hue, double saturation, double brightness);

  private:
    void store(size_t index, double value);
    double hue_ = 0, saturation_ = 0, brightness_ = 0;
};
