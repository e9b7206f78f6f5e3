#include "engine/display/FlxGraphicsShader.h"

#include "engine/core/Application.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/sys/Trace.h"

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
std::map<std::tuple<uint64_t, std::string, std::string>, talvi::ShaderProgramPtr>& programCache() {
    static std::map<std::tuple<uint64_t, std::string, std::string>, talvi::ShaderProgramPtr> c;
    return c;
}

} // namespace

FlxGraphicsShader::FlxGraphicsShader(const std::string& fragmentSource, const std::string& vertexSource) {
    std::string user = stripVersion(fragmentSource.empty()
                                        ? std::string("#pragma header\nvoid main() {\n    gl_FragColor = "
                                                      "flixel_texture2D(bitmap, openfl_TextureCoordv);\n}\n")
                                        : fragmentSource);
    size_t pragma = user.find("#pragma header");
    if (pragma != std::string::npos) {
        fragment_ = std::string("#version 330 core\n") + headerWithoutVersion() + user.substr(0, pragma) +
                    user.substr(pragma + 14);
    } else if (std::regex_search(stripComments(user), std::regex(R"(uniform\s+sampler2D\s+bitmap\b)"))) {
        fragment_ = kCompat + user; // a whole program of its own
    } else {
        fragment_ = std::string(talvi::GLRenderer::standardFragmentHeader()) + user;
    }
    vertex_ = vertexSource.empty() ? std::string(talvi::GLRenderer::standardVertexSource()) : vertexSource;

    static const std::set<std::string> builtins = {
        "bitmap",     "openfl_TextureSize",       "hasTransform", "hasColorTransform",
        "hasTexture", "openfl_HasColorTransform", "uProjection"};
    static const std::regex decl(
        R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
    std::string scan = stripComments(user) + "\n" + (vertexSource.empty() ? "" : stripComments(vertexSource));
    for (auto it = std::sregex_iterator(scan.begin(), scan.end(), decl); it != std::sregex_iterator(); ++it) {
        std::string type = (*it)[1], name = (*it)[2];
        if (builtins.count(name) || components(type) == 0 || param(name)) continue;
        auto p = std::make_unique<FlxShaderParameter>();
        p->name = name;
        p->type = type;
        if ((*it)[3].matched) p->arraySize = std::max(1, std::stoi((*it)[3]));
        params_.push_back(std::move(p));
    }
}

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
    auto key = std::make_tuple(r.serial, vertex_, fragment_);
    auto& cached = programCache()[key];
    if (!cached) {
        std::string err;
        cached = r.createShader(vertex_, fragment_, err);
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
