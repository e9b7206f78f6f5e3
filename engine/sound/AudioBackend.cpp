/*
 * Keeps the one audio backend of the process and picks the clock that sounds are timed by. The
 * choice is made lazily in current() and held in slot(), which existing(), install() and reset()
 * share; after reset() the next current() chooses afresh.
 */
#include "engine/sound/AudioBackend.h"

#include "engine/core/Application.h"
#include "engine/sound/NullAudioBackend.h"
#include "engine/sound/OpenALBackend.h"
#include "engine/sys/Trace.h"

namespace talvi {

namespace {
std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

std::shared_ptr<Clock> sharedAudioClock() {
    if (auto* app = Application::current()) return app->sharedClock();
    static const auto real = std::make_shared<RealClock>();
    return real;
}

// Without an application the clock belongs to a static pointer, so the reference outlives the
// temporary shared_ptr.
Clock& audioClock() {
    if (auto* app = Application::current()) return app->clock();
    return *sharedAudioClock();
}

AudioBackend& AudioBackend::current() {
    auto& b = slot();
    if (!b) {
        // A simulated clock drives the game in tests: the device's own time would not follow it.
        if (dynamic_cast<SimulatedClock*>(&audioClock())) {
            b = std::make_unique<NullAudioBackend>();
        } else {
            std::string error;
            b = OpenALBackend::openDefault(&error);
            if (!b) {
                trace("Sound: " + error + "; playing silently");
                b = std::make_unique<NullAudioBackend>();
            }
        }
    }
    return *b;
}

AudioBackend* AudioBackend::existing() {
    return slot().get();
}

// Assigning destroys the previous backend; a null one makes current() choose again.
void AudioBackend::install(std::unique_ptr<AudioBackend> backend) {
    slot() = std::move(backend);
}

void AudioBackend::reset() {
    slot().reset();
}

} // namespace talvi
