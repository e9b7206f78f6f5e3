/*
 * Owns the list of cameras and runs them from the engine's hooks. In a frame the cameras update
 * after the state, their draw queues are emptied before drawing, objects queue on the cameras that
 * drawCamerasFor picks, and render then draws the queues in list order. The list, FlxG::camera and
 * FlxCamera::defaultCameras are kept in step by reset, add and remove.
 */
#include "engine/display/CameraFrontEnd.h"

#include "engine/core/Application.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/FlxGroup.h"

#include <algorithm>

CameraFrontEnd FlxG::cameras;
std::shared_ptr<FlxCamera> FlxG::camera;

namespace {
struct Registrar {
    Registrar() {
        auto& h = talvi::engineHooks();
        h.stateSwitch.add(talvi::hookOrder::CAMERAS, [] { FlxG::cameras.reset(); });
        h.postUpdate.add(talvi::hookOrder::CAMERAS, [](double elapsed) { FlxG::cameras.update(elapsed); });
        h.preDraw.add(talvi::hookOrder::CAMERAS, [] { FlxG::cameras.clearDrawQueues(); });
        h.postDraw.add(talvi::hookOrder::CAMERAS, [] { FlxG::cameras.render(); });
    }
} registrar;
} // namespace

std::shared_ptr<FlxCamera> CameraFrontEnd::reset(std::shared_ptr<FlxCamera> newCamera) {
    // Every listed camera is destroyed except the one being kept, which may already be in the
    // list.
    for (auto& c : list)
        if (c != newCamera) c->destroy();
    list.clear();
    if (!newCamera) {
        newCamera = std::make_shared<FlxCamera>();
        // Only a camera made here takes the background colour; one passed in keeps its own.
        newCamera->bgColor = bgColor;
    }
    list.push_back(newCamera);
    FlxG::camera = newCamera;
    // Replaces the whole default list, so no destroyed camera stays a draw target.
    FlxCamera::defaultCameras = {newCamera};
    return newCamera;
}

std::shared_ptr<FlxCamera> CameraFrontEnd::add(std::shared_ptr<FlxCamera> camera, bool defaultDrawTarget) {
    if (!camera) return camera;
    // Adding a listed camera again keeps its place in the drawing order, but can still make it a
    // default.
    if (std::find(list.begin(), list.end(), camera) == list.end()) list.push_back(camera);
    if (defaultDrawTarget && std::find(FlxCamera::defaultCameras.begin(), FlxCamera::defaultCameras.end(),
                                       camera) == FlxCamera::defaultCameras.end())
        FlxCamera::defaultCameras.push_back(camera);
    if (!FlxG::camera) FlxG::camera = camera;
    return camera;
}

void CameraFrontEnd::remove(const std::shared_ptr<FlxCamera>& camera, bool destroy) {
    auto it = std::find(list.begin(), list.end(), camera);
    // A camera that is not in the list is left alone, and is not destroyed either.
    if (it == list.end()) return;
    list.erase(it);
    auto& d = FlxCamera::defaultCameras;
    d.erase(std::remove(d.begin(), d.end(), camera), d.end());
    if (FlxG::camera == camera) FlxG::camera = list.empty() ? nullptr : list.front();
    if (destroy) camera->destroy();
}

void CameraFrontEnd::ensureDefault() {
    if (list.empty()) reset();
}

void CameraFrontEnd::update(double elapsed) {
    updates_.walk(list, [elapsed](const std::shared_ptr<FlxCamera>& c) {
        if (c->exists && c->active) c->update(elapsed);
    });
}

void CameraFrontEnd::clearDrawQueues() {
    for (auto& c : list)
        c->clearDrawQueue();
}

void CameraFrontEnd::render() {
    auto* app = talvi::Application::current();
    // Without a running application nothing is drawn and the queues stay as they are.
    if (!app) return;
    auto& r = app->renderer();
    for (auto& c : list)
        if (c->exists && c->visible) c->render(r);
    // Nothing queued stays for the next frame when a state draws outside the frame's hooks.
    clearDrawQueues();
}

void CameraFrontEnd::flash(uint32_t color, double duration, std::function<void()> onComplete, bool force) {
    // Every camera in the list gets the effect and the callback, not just FlxG::camera.
    for (auto& c : list)
        c->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(uint32_t color, double duration, bool fadeIn, std::function<void()> onComplete,
                          bool force) {
    for (auto& c : list)
        c->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, std::function<void()> onComplete, bool force,
                           FlxAxes axes) {
    for (auto& c : list)
        c->shake(intensity, duration, onComplete, force, axes);
}

namespace talvi {
// Returns a reference to one of three live lists, so the caller sees later changes to that list
// and must not keep it past the list's life.
const std::vector<std::shared_ptr<FlxCamera>>& drawCamerasFor(const FlxBasic& object) {
    if (!object.cameras.empty()) return object.cameras;
    if (DrawCameras::inherited && !DrawCameras::inherited->empty()) return *DrawCameras::inherited;
    // A camera is made only when the camera list is empty too. If cameras exist but none is a
    // default, the result is empty.
    if (FlxCamera::defaultCameras.empty()) FlxG::cameras.ensureDefault();
    return FlxCamera::defaultCameras;
}
} // namespace talvi
