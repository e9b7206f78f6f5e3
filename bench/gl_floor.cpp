// What the GL driver alone costs for the work of a menu frame and of a screen of notes, without the
// engine: straight GL calls on a window made as the game makes its own (1280×720, depth and stencil
// buffers). A full-screen textured quad as one pass, blended or not, and 2 000 small blended quads of
// a minimal program in one call. On a software GL these are the floor under the engine's figures in
// bench_menu_idle and bench_content_notes_draw. Reports the CPU of all the process's threads per
// pass, and the calling thread's CPU per frame of quads.
#include "app/ApplicationMain.h"
#include "engine/gfx/GLPrograms.h"
#include "engine/gfx/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <epoxy/gl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

double cpuOf(clockid_t which) {
    timespec t{};
    clock_gettime(which, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Position in pixels, texture coordinate, premultiplied tint.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aTint;
out vec2 uv;
out vec4 tint;
void main() {
    uv = aTexCoord;
    tint = aTint;
    gl_Position = vec4(aPosition.x / 640.0 - 1.0, 1.0 - aPosition.y / 360.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 uv;
in vec4 tint;
uniform sampler2D bitmap;
out vec4 fragColor;
void main() {
    fragColor = texture(bitmap, uv) * tint;
}
)";

struct Scene {
    std::unique_ptr<talvi::Window> window;
    std::shared_ptr<talvi::gl::GLProgram> program;
    GLuint vao = 0, vbo = 0, ibo = 0, texture = 0;

    explicit Scene(int textureW, int textureH) {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        talvi::WindowAttributes a = ApplicationMain::windowAttributes();
        a.hidden = true;
        window = std::make_unique<talvi::Window>(a);
        SDL_GL_SetSwapInterval(0);
        std::string error;
        program = talvi::gl::linkProgram(kVertex, kFragment, error);
        if (!program) throw std::runtime_error("the program did not link: " + error);
        glUseProgram(program->id);
        std::vector<uint8_t> px(size_t(textureW) * textureH * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = uint8_t(i / 4), px[i + 1] = 90, px[i + 2] = 160, px[i + 3] = 200;
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureW, textureH, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    }
    ~Scene() {
        glDeleteTextures(1, &texture);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
        program.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The vertices of quads given as x, y, w, h in pixels, each over the whole texture; the index buffer
    // is made for as many.
    std::vector<float> quads(const std::vector<float>& rects, float alpha) {
        std::vector<float> v;
        std::vector<uint32_t> idx;
        for (size_t q = 0; q * 4 < rects.size(); ++q) {
            const float x = rects[q * 4], y = rects[q * 4 + 1], w = rects[q * 4 + 2], h = rects[q * 4 + 3];
            const float corners[4][4] = {
                {x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
            for (const auto& c : corners)
                v.insert(v.end(), {c[0], c[1], c[2], c[3], alpha, alpha, alpha, alpha});
            const uint32_t b = uint32_t(q * 4);
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        return v;
    }
    static void upload(const std::vector<float>& v) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    }
};

// Five full-screen passes a frame, as a menu draws four to five.
void BM_DriverFullScreenPass(benchmark::State& state) {
    const bool blend = state.range(0) != 0;
    try {
        Scene scene(1280, 720);
        scene.upload(scene.quads({0, 0, 1280, 720}, 1));
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        constexpr int passes = 5;
        double cpu = 0;
        for (auto _ : state) {
            const double c0 = cpuOf(CLOCK_PROCESS_CPUTIME_ID);
            glClear(GL_COLOR_BUFFER_BIT);
            for (int p = 0; p < passes; ++p)
                glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
            glFinish();
            cpu += cpuOf(CLOCK_PROCESS_CPUTIME_ID) - c0;
            scene.window->swap();
        }
        state.counters["cpu_ms_per_pass"] = cpu / double(state.iterations()) / passes * 1e3;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// 2 000 quads of 67×67 pixels from a 96×96 picture, moving each frame as notes do.
void BM_DriverQuads(benchmark::State& state) {
    try {
        Scene scene(96, 96);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const int n = int(state.range(0));
        std::vector<float> rects;
        for (int i = 0; i < n; ++i)
            rects.insert(rects.end(), {float((i * 37) % 1210), float((i * 53) % 650), 67, 67});
        std::vector<float> v = scene.quads(rects, 1);
        double cpu = 0;
        int frame = 0;
        for (auto _ : state) {
            for (size_t i = 1; i < v.size(); i += 8)
                v[i] += (frame % 2 ? 0.5f : -0.5f);
            ++frame;
            const double c0 = cpuOf(CLOCK_THREAD_CPUTIME_ID);
            glClear(GL_COLOR_BUFFER_BIT);
            Scene::upload(v);
            glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_INT, nullptr);
            glFlush();
            cpu += cpuOf(CLOCK_THREAD_CPUTIME_ID) - c0;
            glFinish();
            scene.window->swap();
        }
        state.counters["main_cpu_ms"] = cpu / double(state.iterations()) * 1e3;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

BENCHMARK(BM_DriverFullScreenPass)->ArgName("blend")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverQuads)->ArgName("quads")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
