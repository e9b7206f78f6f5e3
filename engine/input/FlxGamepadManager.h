#pragma once
#include "engine/core/FlxSignal.h"
#include "engine/input/FlxGamepad.h"

#include <SDL_events.h>
#include <memory>
#include <string>
#include <vector>

// The connected game controllers (SDL_GameController), hot-plugged. The one instance is FlxG::gamepads.
class FlxGamepadManager {
    TALVI_REFLECT_STRUCT(FlxGamepadManager)

  public:
    using Pad = std::shared_ptr<FlxGamepad>;

    int numActiveGamepads() const;
    // Null when no gamepad holds that id.
    Pad getByID(int id) const;
    std::vector<Pad> getActiveGamepads() const;
    // The connected gamepad with the lowest id.
    Pad firstActive() const;
    // The gamepad that was pressed most recently (else the one connected last).
    Pad lastActive() const;
    int getFirstActiveGamepadID() const; // -1 when none

    bool anyPressed(int inputID) const { return anyCheck(inputID, FlxInputState::PRESSED); }
    bool anyJustPressed(int inputID) const { return anyCheck(inputID, FlxInputState::JUST_PRESSED); }
    bool anyJustReleased(int inputID) const { return anyCheck(inputID, FlxInputState::JUST_RELEASED); }
    bool anyCheck(int inputID, int state) const;

    FlxTypedSignal<Pad> deviceConnected, deviceDisconnected;

    // A controller without hardware for tests: it takes the lowest free id and answers to events with
    // its instanceID (makeGamepadButtonEvent, makeGamepadAxisEvent) like a real one.
    Pad connectFake(const std::string& name = "Fake Controller");
    void disconnect(int id);

    // Frame plumbing.
    void handleEvent(const SDL_Event& e);
    void beginFrame();
    void clearJust();
    void reset();
    // Starts SDL's controller subsystem (the windowed game does it on its first frame).
    static void initSubsystem();

  private:
    Pad byInstance(int instanceID) const;
    Pad attach(int instanceID, const std::string& name, void* controller);
    std::vector<Pad> slots_;
    std::vector<std::pair<int, void*>> opened_; // instance id -> SDL_GameController*
    int lastActiveID_ = -1;
    int nextFakeInstance_ = 1 << 30;
};

namespace talvi {
// Controller events as SDL delivers them (for FlxGame::injectEvent).
SDL_Event makeGamepadButtonEvent(int instanceID, SDL_GameControllerButton button, bool down,
                                 uint32_t timestampMs = 0);
SDL_Event makeGamepadAxisEvent(int instanceID, SDL_GameControllerAxis axis, double value,
                               uint32_t timestampMs = 0);
} // namespace talvi
