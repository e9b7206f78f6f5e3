#pragma once
#include "engine/dyn/TypeInfo.h"
#include "engine/gfx/Renderer.h"

#include <memory>
#include <string>
#include <vector>

// A uniform of a game shader, set through `value` (bools and ints as numbers). An unset or short
// value reads 0 in the shader.
struct FlxShaderParameter {
    TALVI_REFLECT_STRUCT(FlxShaderParameter)
    std::string name;
    std::string type; // GLSL type as declared ("float", "vec3", "bool", "int", ...)
    int arraySize = 1;
    std::vector<double> value;
};

// A fragment program for sprites over the engine's standard vertex program. The source is written in
// the GLSL 1.x style the game's shaders use (`texture2D`, `gl_FragColor`, the `openfl_*` varyings,
// `bitmap`, `flixel_texture2D`); "#pragma header" marks where the standard header goes, and a source
// without it gets the header in front. Parameters are made from the uniforms the source declares.
// One shader may be given to many sprites; compiled programs are shared between equal sources.
//
// Parameters named in `perSprite` (up to four numbers in all, each a float, vecN, int or bool, not an
// array) travel with each sprite's vertices instead of as uniforms, so sprites whose values differ still
// draw in one batch. They are set and read like any other parameter. A shader with its own vertex
// source, or a fragment program without the standard header, keeps them as uniforms.
class FlxGraphicsShader : public talvi::Reflectable {
    TALVI_REFLECT(FlxGraphicsShader)
    explicit FlxGraphicsShader(const std::string& fragmentSource = "", const std::string& vertexSource = "",
                               const std::vector<std::string>& perSprite = {});
    ~FlxGraphicsShader() override = default;

    // What a source turns into (compiled text and declared uniforms); made once per source pair.
    struct Parsed;
    // The parse of a source, for classes that make many shaders of one source (a colour swap per note)
    // and keep it rather than look it up by the whole text each time.
    static std::shared_ptr<const Parsed> parse(const std::string& fragmentSource,
                                               const std::string& vertexSource = "",
                                               const std::vector<std::string>& perSprite = {});
    explicit FlxGraphicsShader(std::shared_ptr<const Parsed> parsed);

    // The sources as compiled.
    const std::string& glFragmentSource() const;
    const std::string& glVertexSource() const;

    // Null when the source declares no such uniform.
    FlxShaderParameter* param(const std::string& name);
    const FlxShaderParameter* param(const std::string& name) const;
    bool hasParameter(const std::string& name) const { return param(name) != nullptr; }
    const std::vector<std::unique_ptr<FlxShaderParameter>>& parameters() const { return params_; }
    // Shorthands over param(name)->value; ignored for undeclared names.
    void setFloat(const std::string& name, double v) { setFloatArray(name, {v}); }
    void setFloatArray(const std::string& name, std::vector<double> v);
    void setBool(const std::string& name, bool v) { setFloatArray(name, {v ? 1.0 : 0.0}); }
    void setInt(const std::string& name, int v) { setFloatArray(name, {double(v)}); }

    // The program for the current renderer; null (with error() set and one trace line) when it does
    // not compile, in which case sprites draw with the standard program.
    talvi::ShaderProgramPtr program();
    const std::string& error() const { return error_; }
    // Every uniform parameter's value for the renderer; the same pointer while the values stay equal.
    std::shared_ptr<const std::vector<talvi::UniformValue>> uniforms();
    // True when some parameters travel with the vertices; spriteValues gives them in their places.
    bool carriesSpriteValues() const;
    // True for a shader whose every parameter travels with the vertices and which, when they are all
    // zero, draws the picture unchanged; the renderer then draws such sprites with its standard program.
    virtual bool zeroValuesDrawUnchanged() const { return false; }
    void spriteValues(float out[4]) const;

  private:
    std::shared_ptr<const Parsed> parsed_;
    std::vector<std::unique_ptr<FlxShaderParameter>> params_;
    talvi::ShaderProgramPtr program_;
    uint64_t programRenderer_ = 0;
    bool failed_ = false;
    std::string error_;
    std::shared_ptr<const std::vector<talvi::UniformValue>> snapshot_;
};

using FlxShader = FlxGraphicsShader;
