#include "engine/display/FlxGraphicsShader.h"

#include "engine/core/Application.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/sys/Trace.h"

#include "engine/dyn/Reflect.h"
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace {

const char* kCompat = "#version 330 core\nout vec4 fragColor;\n#define gl_FragColor fragColor\n#define "
                      "texture2D texture\n#define varying in\n";

std::string headerWithoutVersion() {
    std::string h = talvi::GLRenderer::standardFragmentHeader();
    if (h.rfind("#version", 0) == 0) h.erase(0, h.find('\n') + 1);
    return h;
}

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

std::string stripComments(const std::string& s) {
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(s, comments, " ");
}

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

struct FlxGraphicsShader::Parsed {
    struct Decl {
        std::string name, type;
        int arraySize = 1;
    };
    std::string fragment, vertex;
    std::vector<Decl> decls;
};

namespace {
std::shared_ptr<const FlxGraphicsShader::Parsed> parseShader(const std::string& fragmentSource,
                                                             const std::string& vertexSource) {
    auto out = std::make_shared<FlxGraphicsShader::Parsed>();
    std::string user = stripVersion(fragmentSource.empty()
                                        ? std::string("#pragma header\nvoid main() {\n    gl_FragColor = "
                                                      "flixel_texture2D(bitmap, openfl_TextureCoordv);\n}\n")
                                        : fragmentSource);
    size_t pragma = user.find("#pragma header");
    if (pragma != std::string::npos) {
        out->fragment = std::string("#version 330 core\n") + headerWithoutVersion() + user.substr(0, pragma) +
                        user.substr(pragma + 14);
    } else if (std::regex_search(stripComments(user), std::regex(R"(uniform\s+sampler2D\s+bitmap\b)"))) {
        out->fragment = kCompat + user; // a whole program of its own
    } else {
        out->fragment = std::string(talvi::GLRenderer::standardFragmentHeader()) + user;
    }
    out->vertex = vertexSource.empty() ? std::string(talvi::GLRenderer::standardVertexSource()) : vertexSource;

    static const std::set<std::string> builtins = {
        "bitmap",     "openfl_TextureSize",       "hasTransform", "hasColorTransform",
        "hasTexture", "openfl_HasColorTransform", "uProjection"};
    static const std::regex decl(
        R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
    std::string scan = stripComments(user) + "\n" + (vertexSource.empty() ? "" : stripComments(vertexSource));
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(scan.begin(), scan.end(), decl); it != std::sregex_iterator(); ++it) {
        std::string type = (*it)[1], name = (*it)[2];
        if (builtins.count(name) || components(type) == 0 || !seen.insert(name).second) continue;
        FlxGraphicsShader::Parsed::Decl d{name, type, 1};
        if ((*it)[3].matched) d.arraySize = std::max(1, std::stoi((*it)[3]));
        out->decls.push_back(std::move(d));
    }
    return out;
}

// Many sprites make shaders of one source (a colour swap per note): parse each source once.
std::shared_ptr<const FlxGraphicsShader::Parsed> parsedFor(const std::string& fragment, const std::string& vertex) {
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const FlxGraphicsShader::Parsed>> cache;
    auto key = std::make_pair(fragment, vertex);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto parsed = parseShader(fragment, vertex);
    cache.emplace(std::move(key), parsed);
    return parsed;
}
} // namespace

FlxGraphicsShader::FlxGraphicsShader(const std::string& fragmentSource, const std::string& vertexSource)
    : parsed_(parsedFor(fragmentSource, vertexSource)) {
    params_.reserve(parsed_->decls.size());
    for (auto& d : parsed_->decls) {
        auto p = std::make_unique<FlxShaderParameter>();
        p->name = d.name;
        p->type = d.type;
        p->arraySize = d.arraySize;
        params_.push_back(std::move(p));
    }
}

const std::string& FlxGraphicsShader::glFragmentSource() const { return parsed_->fragment; }
const std::string& FlxGraphicsShader::glVertexSource() const { return parsed_->vertex; }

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

void FlxGraphicsShader::setFloatArray(const std::string& name, std::vector<double> v) {
    if (auto* p = param(name)) p->value = std::move(v);
}

talvi::ShaderProgramPtr FlxGraphicsShader::program() {
    auto* app = talvi::Application::current();
    if (!app) return nullptr;
    auto& r = app->renderer();
    if (programRenderer_ == r.serial) return program_;
    programRenderer_ = r.serial;
    auto key = std::make_pair(r.serial, static_cast<const void*>(parsed_.get()));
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
    }
    program_ = cached;
    return program_;
}

std::shared_ptr<const std::vector<talvi::UniformValue>> FlxGraphicsShader::uniforms() {
    std::vector<talvi::UniformValue> now;
    now.reserve(params_.size());
    for (auto& p : params_) {
        talvi::UniformValue u;
        u.name = p->name;
        size_t n = size_t(components(p->type)) * size_t(p->arraySize);
        u.values.assign(n, 0.f);
        for (size_t i = 0; i < n && i < p->value.size(); ++i)
            u.values[i] = float(p->value[i]);
        now.push_back(std::move(u));
    }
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
