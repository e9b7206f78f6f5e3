#pragma once
// Pixel checks on SDL's offscreen GL driver (llvmpipe): a hidden window with one default camera, objects
// drawn as the frame loop draws them, the frame read back for comparison in memory.
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/Image.h"

#include <SDL.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace talvi::test {

struct Rgb {
    int r, g, b;
};

class OffscreenScene {
  public:
    // False, with the reason, when no GL context can be made here.
    bool open(const char* title, std::string& why) {
        WindowAttributes a;
        a.title = title;
        a.hidden = true;
        try {
            Application::initWindowed(a);
        } catch (const std::exception& e) {
            why = std::string("no GL context here: ") + e.what();
            return false;
        }
        static_cast<GLRenderer&>(Application::current()->renderer()).setCapture(true);
        FlxG::width = 1280;
        FlxG::height = 720;
        FlxG::cameras.reset();
        FlxG::camera->bgColor = 0xFF000000;
        return true;
    }

    void close() {
        FlxG::cameras.list.clear();
        FlxCamera::defaultCameras.clear();
        FlxG::camera = nullptr;
        FlxG::bitmap.reset();
        if (Application::current()) Application::shutdown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Draws the objects on the current cameras and reads the frame back; gives the frame's draw calls.
    int frame(const std::vector<std::shared_ptr<FlxBasic>>& objects) {
        auto& r = Application::current()->renderer();
        r.beginFrame(FlxG::width, FlxG::height, 0xFF000000);
        FlxG::cameras.clearDrawQueues();
        for (auto& o : objects)
            o->draw();
        FlxG::cameras.render();
        r.endFrame();
        pixels = r.readPixels(w, h);
        return r.lastFrameStats().drawCalls;
    }

    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    // Keeps the last frame as a PNG in the temp folder (the per-process test home goes at exit).
    std::string keepFrame(const std::string& name) const {
        auto file = std::filesystem::temp_directory_path() / ("talvi-" + name + ".png");
        writePng(file.string(), Image{w, h, pixels});
        return file.string();
    }

    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

} // namespace talvi::test
