/*
 * Turns shader sources into complete GLSL programs and exposes their uniforms as named parameters.
 * Parsing finds the declarations, moves chosen ones into per-sprite vertex values and joins the
 * source with a header; the result is cached and shared by shaders of equal sources. Each shader
 * keeps its own parameter values, which uniforms() and spriteValues() hand out for drawing.
 * Compiling waits until program() is called with an application running, and is cached per
 * renderer.
 */
#include "engine/display/FlxGraphicsShader.h"

#include "engine/core/Application.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/sys/Trace.h"

#include "engine/dyn/Reflect.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// Lets older-style GLSL compile as 330 core, which has no gl_FragColor, texture2D or varying, by
// mapping each to its modern counterpart.
const char* kCompat = "#version 330 core\nout vec4 fragColor;\n#define gl_FragColor fragColor\n#define "
                      "texture2D texture\n#define varying in\n";

// GLSL wants #version ahead of all other code, so parseShader writes that line itself and joins
// this remainder after it.
std::string headerWithoutVersion() {
    std::string h = talvi::GLRenderer::standardFragmentHeader();
    if (h.rfind("#version", 0) == 0) h.erase(0, h.find('\n') + 1);
    return h;
}

// Removes the source's own #version lines, since the text put in front of it brings one.
std::string stripVersion(const std::string& src) {
    std::istringstream in(src);
    std::string line, out;
    while (std::getline(in, line)) {
        size_t a = line.find_first_not_of(" \t");
        if (a != std::string::npos && line.compare(a, 8, "#version") == 0) continue;
        out += line + "\n";
    }
    return out;
}

// Used for scanning; the compiled source keeps its comments. Each comment becomes a space, so the
// words on either side of it do not run together.
std::string stripComments(const std::string& s) {
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(s, comments, " ");
}

// Counts the numbers a value of this type takes. 0 marks types that cannot be a parameter here,
// such as sampler2D or mat4, and declarations skips them.
int components(const std::string& type) {
    if (type == "vec2" || type == "ivec2" || type == "bvec2") return 2;
    if (type == "vec3" || type == "ivec3" || type == "bvec3") return 3;
    if (type == "vec4" || type == "ivec4" || type == "bvec4" || type == "mat2") return 4;
    if (type == "float" || type == "int" || type == "bool") return 1;
    return 0;
}

// Programs by renderer and sources, so that the many sprites with shaders of one kind share one.
// Parsed sources live as long as the process, so their address names the source pair.
std::map<std::pair<uint64_t, const void*>, talvi::ShaderProgramPtr>& programCache() {
    static std::map<std::pair<uint64_t, const void*>, talvi::ShaderProgramPtr> c;
    return c;
}

} // namespace

// The result of parsing one set of sources, shared and not changed afterwards. Positions in decls
// are also positions in each shader's params_.
struct FlxGraphicsShader::Parsed {
    struct Decl {
        std::string name, type;
        int arraySize = 1;
        int spriteOffset = -1; // first of its numbers in the vertex values; -1: a uniform
    };
    std::string fragment, vertex;
    std::vector<Decl> decls;
    size_t uniformCount = 0;
    bool carried = false;
    // The carried ones, worked out once: which parameter, where its numbers go and how many.
    struct Carried {
        size_t index;
        int offset, count;
    };
    std::vector<Carried> carriedList;
};

namespace {
std::vector<FlxGraphicsShader::Parsed::Decl> declarations(const std::string& user,
                                                          const std::string& vertexSource) {
    // Names in this set are never offered as parameters, even when the source declares them.
    static const std::set<std::string> builtins = {
        "bitmap",     "openfl_TextureSize",       "hasTransform", "hasColorTransform",
        "hasTexture", "openfl_HasColorTransform", "uProjection"};
    static const std::regex decl(
        R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
    // Scans both sources as one text, so a uniform declared in each of them is listed once,
    // through the seen set.
    std::string scan = stripComments(user) + "\n" + (vertexSource.empty() ? "" : stripComments(vertexSource));
    std::set<std::string> seen;
    std::vector<FlxGraphicsShader::Parsed::Decl> out;
    for (auto it = std::sregex_iterator(scan.begin(), scan.end(), decl); it != std::sregex_iterator(); ++it) {
        std::string type = (*it)[1], name = (*it)[2];
        if (builtins.count(name) || components(type) == 0 || !seen.insert(name).second) continue;
        FlxGraphicsShader::Parsed::Decl d{name, type, 1};
        if ((*it)[3].matched) d.arraySize = std::max(1, std::stoi((*it)[3]));
        out.push_back(std::move(d));
    }
    return out;
}

// What stands for a parameter carried in the vertex values, by its GLSL type; empty when it cannot be.
std::string carriedExpression(const std::string& type, int offset) {
    static const char* lanes = "xyzw";
    int n = components(type);
    // Four lanes are all there is: a vec3 after a vec2 would need five, so it gets no expression.
    if (n <= 0 || offset + n > 4) return {};
    std::string swizzle(lanes + offset, size_t(n));
    if (type == "float" || type == "vec2" || type == "vec3" || type == "vec4")
        return "(talvi_SpriteParamsv." + swizzle + ")";
    if (type == "bool") return "(talvi_SpriteParamsv." + swizzle + " != 0.0)";
    if (type == "int") return "int(talvi_SpriteParamsv." + swizzle + ")";
    return {};
}

// Takes the declarations of the carried parameters out of the source, each name standing for its place
// in the vertex values instead.
void carryPerSprite(FlxGraphicsShader::Parsed& out, std::string& user,
                    const std::vector<std::string>& perSprite) {
    // Counts the lanes taken, in declaration order and not in the order of perSprite. It advances
    // on success alone, so after a vec3 that does not fit, a later float can still take a free
    // lane.
    int used = 0;
    for (auto& d : out.decls) {
        if (std::find(perSprite.begin(), perSprite.end(), d.name) == perSprite.end() || d.arraySize != 1)
            continue;
        std::string expr = carriedExpression(d.type, used);
        if (expr.empty()) continue;
        std::regex declaration(R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?)" + d.type + R"(\s+)" + d.name +
                               R"(\s*;)");
        // A float hue at offset 0 turns into "#define hue (talvi_SpriteParamsv.x)". The newlines
        // matter because a preprocessor directive needs a line to itself.
        std::string replaced =
            std::regex_replace(user, declaration, "\n#define " + d.name + " " + expr + "\n");
        // The names were found in text without comments, or in the vertex source, so the pattern
        // may miss here. The parameter then stays a uniform and takes no lane.
        if (replaced == user) continue;
        user = std::move(replaced);
        d.spriteOffset = used;
        used += components(d.type);
        out.carried = true;
    }
}

std::shared_ptr<const FlxGraphicsShader::Parsed> parseShader(const std::string& fragmentSource,
                                                             const std::string& vertexSource,
                                                             const std::vector<std::string>& perSprite) {
    auto out = std::make_shared<FlxGraphicsShader::Parsed>();
    std::string user = stripVersion(fragmentSource.empty()
                                        ? std::string("#pragma header\nvoid main() {\n    gl_FragColor = "
                                                      "flixel_texture2D(bitmap, openfl_TextureCoordv);\n}\n")
                                        : fragmentSource);
    // Must come before carryPerSprite, which removes declarations from the source.
    out->decls = declarations(user, vertexSource);
    size_t pragma = user.find("#pragma header");
    bool standardHeader =
        pragma != std::string::npos ||
        !std::regex_search(stripComments(user), std::regex(R"(uniform\s+sampler2D\s+bitmap\b)"));
    // Parameters are carried only with the engine's own vertex source and fragment header; other
    // shaders keep them all as uniforms.
    if (!perSprite.empty() && vertexSource.empty() && standardHeader) {
        carryPerSprite(*out, user, perSprite);
        // The replacements change the text's length, so the earlier position no longer holds.
        pragma = user.find("#pragma header");
    }
    if (pragma != std::string::npos) {
        out->fragment = std::string("#version 330 core\n") + headerWithoutVersion() + user.substr(0, pragma) +
                        user.substr(pragma + 14);
    } else if (std::regex_search(stripComments(user), std::regex(R"(uniform\s+sampler2D\s+bitmap\b)"))) {
        out->fragment = kCompat + user; // a whole program of its own
    } else {
        out->fragment = std::string(talvi::GLRenderer::standardFragmentHeader()) + user;
    }
    out->vertex =
        vertexSource.empty() ? std::string(talvi::GLRenderer::standardVertexSource()) : vertexSource;
    // Splits the parameters into uniforms, which are counted, and carried ones, which are listed,
    // so later calls need not repeat the test.
    for (size_t i = 0; i < out->decls.size(); ++i) {
        const auto& d = out->decls[i];
        if (d.spriteOffset < 0)
            ++out->uniformCount;
        else
            out->carriedList.push_back({i, d.spriteOffset, components(d.type)});
    }
    return out;
}

// Many sprites make shaders of one source (a colour swap per note): parse each source once.
std::shared_ptr<const FlxGraphicsShader::Parsed>
parsedFor(const std::string& fragment, const std::string& vertex, const std::vector<std::string>& perSprite) {
    using Key = std::tuple<std::string, std::string, std::vector<std::string>>;
    // Entries must stay for good: programCache uses their addresses as keys, and a freed address
    // could be reused by another source and fetch the wrong program.
    static std::map<Key, std::shared_ptr<const FlxGraphicsShader::Parsed>> cache;
    // perSprite belongs to the key because it changes the generated GLSL of otherwise equal
    // sources.
    Key key{fragment, vertex, perSprite};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto parsed = parseShader(fragment, vertex, perSprite);
    cache.emplace(std::move(key), parsed);
    return parsed;
}
} // namespace

std::shared_ptr<const FlxGraphicsShader::Parsed>
FlxGraphicsShader::parse(const std::string& fragmentSource, const std::string& vertexSource,
                         const std::vector<std::string>& perSprite) {
    return parsedFor(fragmentSource, vertexSource, perSprite);
}

FlxGraphicsShader::FlxGraphicsShader(const std::string& fragmentSource, const std::string& vertexSource,
                                     const std::vector<std::string>& perSprite)
    : FlxGraphicsShader(parsedFor(fragmentSource, vertexSource, perSprite)) {}

// Makes one parameter per declaration, in the same order, because uniforms() and spriteValues()
// use one index for both. Holding them by unique_ptr keeps the pointers given out by param()
// valid.
FlxGraphicsShader::FlxGraphicsShader(std::shared_ptr<const Parsed> parsed) : parsed_(std::move(parsed)) {
    params_.reserve(parsed_->decls.size());
    for (auto& d : parsed_->decls) {
        auto p = std::make_unique<FlxShaderParameter>();
        p->name = d.name;
        p->type = d.type;
        p->arraySize = d.arraySize;
        params_.push_back(std::move(p));
    }
}

const std::string& FlxGraphicsShader::glFragmentSource() const {
    return parsed_->fragment;
}
const std::string& FlxGraphicsShader::glVertexSource() const {
    return parsed_->vertex;
}

// Returns null for an unknown name, which includes the built-in ones and those of unsupported
// types. The shader keeps ownership of the parameter.
FlxShaderParameter* FlxGraphicsShader::param(const std::string& name) {
    for (auto& p : params_)
        if (p->name == name) return p.get();
    return nullptr;
}

const FlxShaderParameter* FlxGraphicsShader::param(const std::string& name) const {
    for (auto& p : params_)
        if (p->name == name) return p.get();
    return nullptr;
}

// An unknown name is ignored. The length is not checked here; readers fill missing numbers with 0
// and leave out surplus ones.
void FlxGraphicsShader::setFloatArray(const std::string& name, std::vector<double> v) {
    if (auto* p = param(name)) p->value = std::move(v);
}

talvi::ShaderProgramPtr FlxGraphicsShader::program() {
    auto* app = talvi::Application::current();
    if (!app) return nullptr;
    auto& r = app->renderer();
    if (programRenderer_ == r.serial) return program_;
    // Recorded before compiling, so a source that fails is not tried again at each call: this
    // shader returns null until the renderer's serial changes.
    programRenderer_ = r.serial;
    auto key = std::make_pair(r.serial, static_cast<const void*>(parsed_.get()));
    // Looking up with [] inserts an empty entry, which a failed compile erases again. The
    // reference is dangling after that erase and must not be read.
    auto& cached = programCache()[key];
    if (!cached) {
        std::string err;
        cached = r.createShader(parsed_->vertex, parsed_->fragment, err);
        if (!cached) {
            programCache().erase(key);
            error_ = err;
            failed_ = true;
            talvi::trace("shader does not compile, drawn without it: " + err);
            program_ = nullptr;
            return nullptr;
        }
        // Set once on the shared program, so shaders of one source must agree on
        // zeroValuesDrawUnchanged(). A remaining uniform rules it out, since zero sprite values
        // would then not settle what is drawn.
        cached->standardWhenValuesZero =
            zeroValuesDrawUnchanged() && parsed_->carried && parsed_->uniformCount == 0;
    }
    program_ = cached;
    return program_;
}

std::shared_ptr<const std::vector<talvi::UniformValue>> FlxGraphicsShader::uniforms() {
    if (parsed_->uniformCount == 0) {
        // Shared by every such shader, so their sprites compare equal at once.
        static const auto none = std::make_shared<const std::vector<talvi::UniformValue>>();
        return none;
    }
    std::vector<talvi::UniformValue> now;
    now.reserve(parsed_->uniformCount);
    for (size_t i = 0; i < params_.size(); ++i) {
        if (parsed_->decls[i].spriteOffset >= 0) continue;
        auto& p = params_[i];
        talvi::UniformValue u;
        u.name = p->name;
        // A vec2 array of 4 takes 8 numbers. Those the parameter lacks stay 0, and extra ones are
        // ignored.
        size_t n = size_t(components(p->type)) * size_t(p->arraySize);
        u.values.assign(n, 0.f);
        for (size_t i = 0; i < n && i < p->value.size(); ++i)
            u.values[i] = float(p->value[i]);
        now.push_back(std::move(u));
    }
    // A snapshot is replaced, never edited, so one handed out earlier keeps its values when a
    // parameter changes. Unchanged values return the same pointer.
    if (!snapshot_ || *snapshot_ != now)
        snapshot_ = std::make_shared<const std::vector<talvi::UniformValue>>(std::move(now));
    return snapshot_;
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

bool FlxGraphicsShader::carriesSpriteValues() const {
    return parsed_->carried;
}

// Writes the carried lanes alone, with 0 for numbers a parameter lacks. The other entries of out
// keep what they held, so the caller has to set them beforehand.
void FlxGraphicsShader::spriteValues(float out[4]) const {
    for (const auto& c : parsed_->carriedList) {
        const auto& v = params_[c.index]->value;
        for (size_t k = 0; k < size_t(c.count); ++k)
            out[size_t(c.offset) + k] = k < v.size() ? float(v[k]) : 0.f;
    }
}
