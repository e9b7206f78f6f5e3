#define AL_ALEXT_PROTOTYPES
#include "engine/sound/OpenALBackend.h"

#include "engine/core/Clock.h"
#include "engine/sound/DeviceClock.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace talvi {

// The device and context, kept alive by every buffer and voice made on it.
struct OpenALBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    std::string name;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // A source's offset with the device clock time it was taken at, where the device offers it.
    LPALGETSOURCEI64VSOFT sourceOffsetClock = nullptr;
    // The device clock alone (ALC_SOFT_device_clock): sampled apart from the frames that read positions.
    LPALCGETINTEGER64VSOFT deviceClockTime = nullptr;
    std::atomic<bool> useClock = true;
    bool stereoAngles = false; // AL_EXT_STEREO_ANGLES: stereo sources can be placed
    // Read by the game's thread, fed by the sampler.
    std::mutex clockMutex;
    DeviceClock clock;
    SampleSchedule schedule;
    // The device clock is sampled just after each mix by a thread of its own on a real device, so the
    // mapping is learnt the same at any frame rate. Until a sampler feeds it, the game's own position
    // readings do (a device whose clock nobody samples).
    std::atomic<bool> sampled = false;
    std::shared_ptr<Clock> samplerClock;
    std::thread sampler;
    // The sampler waits up to a mixing period between readings; closing the device wakes it.
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopSampler = false;
    // Voices started inside a batch start together when it ends.
    int batchDepth = 0;
    std::vector<ALuint> pending;
    std::map<const SoundBuffer*, std::weak_ptr<ALuint>> buffers;

    ~Device() {
        {
            std::lock_guard lock(stopMutex);
            stopSampler = true;
        }
        stopped.notify_all();
        if (sampler.joinable()) sampler.join();
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    double now() const { return samplerClock ? samplerClock->now() : audioClock().now(); }

    // Records one device clock reading (the device first, then the application clock); gives the
    // application time at which to take the next.
    double sampleClock() {
        if (!deviceClockTime || !useClock) return now() + 0.001;
        ALCint64SOFT v = 0;
        deviceClockTime(device, ALC_DEVICE_CLOCK_SOFT, 1, &v);
        double at = now(), deviceTime = static_cast<double>(v) * 1e-9;
        sampled = true;
        std::lock_guard lock(clockMutex);
        clock.observe(deviceTime, at);
        return schedule.next(deviceTime, at, clock);
    }

    void startSampler() {
        if (!deviceClockTime || sampler.joinable()) return;
        samplerClock = sharedAudioClock();
        // A simulated clock moves only on the game's thread: nothing to sample against.
        if (dynamic_cast<SimulatedClock*>(samplerClock.get())) {
            samplerClock = nullptr;
            return;
        }
        sampler = std::thread([this] {
#ifdef __linux__
            // Wakes within a few microseconds of when it asks, not the default 50.
            prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
#endif
            for (;;) {
                double wait = std::clamp(sampleClock() - now(), 0.0, 0.05);
                std::unique_lock lock(stopMutex);
                if (stopped.wait_for(lock, std::chrono::duration<double>(wait),
                                     [this] { return stopSampler; }))
                    return;
            }
        });
    }

    std::shared_ptr<ALuint> upload(const std::shared_ptr<const SoundBuffer>& sb) {
        auto it = buffers.find(sb.get());
        if (it != buffers.end())
            if (auto b = it->second.lock()) return b;
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        ALenum format = sb->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        if (sb->channels == 1 || sb->channels == 2) {
            alBufferData(id, format, sb->samples.data(), static_cast<ALsizei>(sb->samples.size() * 2),
                         sb->sampleRate);
        } else {
            // Other layouts play their first two channels.
            std::vector<int16_t> stereo(static_cast<size_t>(sb->frames()) * 2);
            for (int64_t f = 0; f < sb->frames(); ++f) {
                stereo[f * 2] = sb->samples[f * sb->channels];
                stereo[f * 2 + 1] = sb->samples[f * sb->channels + 1];
            }
            alBufferData(id, AL_FORMAT_STEREO16, stereo.data(), static_cast<ALsizei>(stereo.size() * 2),
                         sb->sampleRate);
        }
        // The buffer is deleted when the last voice using it is gone; voices keep the device alive
        // longer than their buffer.
        auto holder = std::shared_ptr<ALuint>(new ALuint(id), [](ALuint* p) {
            alDeleteBuffers(1, p);
            delete p;
        });
        buffers[sb.get()] = holder;
        std::erase_if(buffers, [](auto& e) { return e.second.expired(); });
        return holder;
    }
};

namespace {

class ALVoice : public AudioVoice {
  public:
    ALVoice(std::shared_ptr<OpenALBackend::Device> device, std::shared_ptr<const SoundBuffer> buffer)
        : device_(std::move(device)), sound_(std::move(buffer)), frames_(sound_ ? sound_->frames() : 0) {
        channels_ = sound_ ? sound_->channels : 2;
        alGenSources(1, &source_);
        if (sound_ && frames_ > 0) {
            buffer_ = device_->upload(sound_);
            alSourcei(source_, AL_BUFFER, static_cast<ALint>(*buffer_));
        }
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    ~ALVoice() override {
        unpend();
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }

    void play() override {
        if (!buffer_ || state() == AL_PLAYING || pending()) return;
        if (device_->batchDepth > 0) {
            device_->pending.push_back(source_);
        } else {
            alSourcePlay(source_);
        }
        last_ = seekTo_ >= 0 ? seekTo_ : last_;
    }
    void pause() override {
        if (unpend()) return;
        if (state() == AL_PLAYING) {
            last_ = rawOffset();
            alSourcePause(source_);
        }
    }
    void stop() override {
        unpend();
        alSourceStop(source_);
        alSourceRewind(source_);
        seekTo_ = -1;
        last_ = 0;
    }
    void seek(int64_t frame) override {
        if (!buffer_) return;
        frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(0, frames_ - 1));
        alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        // A stopped source keeps the offset for its next start but reports 0 until then.
        ALint s = state();
        seekTo_ = (s == AL_PLAYING || s == AL_PAUSED) ? -1 : frame;
        last_ = frame;
    }
    int64_t position() override {
        ALint s = state();
        if (s == AL_INITIAL || s == AL_STOPPED) return seekTo_ >= 0 ? seekTo_ : 0;
        seekTo_ = -1;
        return static_cast<int64_t>(sample(s).frame);
    }
    std::optional<TimedPosition> timedPosition() override {
        ALint s = state();
        if (s != AL_PLAYING || !timed()) return std::nullopt;
        seekTo_ = -1;
        return sample(s);
    }
    bool playing() override {
        if (pending()) return true;
        position(); // counts a loop that passed
        return state() == AL_PLAYING;
    }
    uint64_t loopsCompleted() override {
        position();
        return loops_;
    }
    void setLooping(bool looping) override {
        looping_ = looping;
        alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    }
    void setGain(double gain) override {
        if (gain != gain_) alSourcef(source_, AL_GAIN, static_cast<ALfloat>(std::max(0.0, gain)));
        gain_ = gain;
    }
    // OpenAL places only mono sources by position; a stereo source has its two channels moved
    // round the listener instead, so both keep playing and the sound leans to one side.
    void setPan(double pan) override {
        if (pan == pan_) return;
        pan_ = pan;
        if (channels_ == 1) {
            auto x = static_cast<ALfloat>(pan);
            alSource3f(source_, AL_POSITION, x, 0, -std::sqrt(std::max(0.0f, 1 - x * x)));
        } else if (device_->stereoAngles) {
            const double sixth = 3.14159265358979 / 6, quarter = 3.14159265358979 / 2;
            ALfloat angles[2] = {static_cast<ALfloat>(sixth - pan * quarter),
                                 static_cast<ALfloat>(-sixth - pan * quarter)};
            alSourcefv(source_, AL_STEREO_ANGLES, angles);
        }
    }

  private:
    bool timed() const { return device_->sourceOffsetClock && device_->useClock; }
    // Reads the offset (with the device clock time it refers to when the device tells it), counts a
    // loop that passed and feeds the device clock's mapping.
    TimedPosition sample(ALint s) {
        TimedPosition p;
        int64_t frame;
        if (timed()) {
            ALint64SOFT v[2] = {0, 0};
            device_->sourceOffsetClock(source_, AL_SAMPLE_OFFSET_CLOCK_SOFT, v);
            double deviceTime = static_cast<double>(v[1]) * 1e-9;
            double now = device_->now();
            {
                std::lock_guard lock(device_->clockMutex);
                if (!device_->sampled) device_->clock.observe(deviceTime, now);
                p.at = device_->clock.toApp(deviceTime);
            }
            frame = v[0] >> 32;
            p.frame = static_cast<double>(v[0]) / 4294967296.0;
        } else {
            frame = rawOffset();
            p.frame = static_cast<double>(frame);
            p.at = audioClock().now();
        }
        if (looping_ && s == AL_PLAYING && frame < last_) ++loops_;
        last_ = frame;
        return p;
    }
    ALint state() const {
        ALint s = AL_INITIAL;
        alGetSourcei(source_, AL_SOURCE_STATE, &s);
        return s;
    }
    int64_t rawOffset() const {
        ALint o = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &o);
        return o;
    }
    bool pending() const {
        auto& p = device_->pending;
        return std::find(p.begin(), p.end(), source_) != p.end();
    }
    bool unpend() {
        auto& p = device_->pending;
        auto it = std::find(p.begin(), p.end(), source_);
        if (it == p.end()) return false;
        p.erase(it);
        return true;
    }

    std::shared_ptr<OpenALBackend::Device> device_;
    std::shared_ptr<const SoundBuffer> sound_;
    std::shared_ptr<ALuint> buffer_;
    int64_t frames_;
    ALuint source_ = 0;
    bool looping_ = false;
    double gain_ = 1;
    double pan_ = 0;
    int channels_ = 2;
    int64_t last_ = 0, seekTo_ = -1;
    uint64_t loops_ = 0;
};

} // namespace

OpenALBackend::OpenALBackend(std::shared_ptr<Device> device) : device_(std::move(device)) {
    device_->stereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
    if (alcIsExtensionPresent(device_->device, "ALC_SOFT_device_clock") &&
        alIsExtensionPresent("AL_SOFT_source_latency")) {
        device_->sourceOffsetClock =
            reinterpret_cast<LPALGETSOURCEI64VSOFT>(alGetProcAddress("alGetSourcei64vSOFT"));
        device_->deviceClockTime = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
            alcGetProcAddress(device_->device, "alcGetInteger64vSOFT"));
    }
    // A loopback device mixes only when asked: whoever asks samples it too (sampleDeviceClock).
    if (!device_->loopback) device_->startSampler();
}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::openDefault(std::string* error) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        if (error) *error = "no audio output device could be opened";
        return nullptr;
    }
    auto d = std::make_shared<Device>();
    d->device = dev;
    d->context = alcCreateContext(dev, nullptr);
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        if (error) *error = "the audio device refused a context";
        return nullptr;
    }
    const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    d->name = n ? n : "OpenAL";
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(d)));
}

std::unique_ptr<OpenALBackend> OpenALBackend::openLoopback(int sampleRate, std::string* error) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        if (error) *error = "the OpenAL library has no loopback devices";
        return nullptr;
    }
    ALCdevice* dev = open(nullptr);
    if (!dev) {
        if (error) *error = "no loopback device";
        return nullptr;
    }
    auto d = std::make_shared<Device>();
    d->device = dev;
    d->loopback = true;
    d->renderSamples = render;
    ALCint attrs[] = {
        ALC_FREQUENCY,  sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
        ALC_SHORT_SOFT, 0};
    d->context = alcCreateContext(dev, attrs);
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        if (error) *error = "the loopback device refused a context";
        return nullptr;
    }
    d->name = "loopback";
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(d)));
}

std::unique_ptr<AudioVoice> OpenALBackend::createVoice(std::shared_ptr<const SoundBuffer> buffer) {
    return std::make_unique<ALVoice>(device_, std::move(buffer));
}

std::string OpenALBackend::name() const {
    return device_->name;
}

void OpenALBackend::useDeviceClock(bool use) {
    device_->useClock = use;
}

bool OpenALBackend::deviceClock() const {
    return device_->sourceOffsetClock && device_->useClock;
}

double OpenALBackend::sampleDeviceClock() {
    return device_->sampleClock();
}

void OpenALBackend::beginBatch() {
    ++device_->batchDepth;
}

void OpenALBackend::endBatch() {
    if (device_->batchDepth > 0 && --device_->batchDepth > 0) return;
    auto& p = device_->pending;
    if (p.empty()) return;
    alSourcePlayv(static_cast<ALsizei>(p.size()), p.data());
    p.clear();
}

void OpenALBackend::render(int frames, int16_t* out) {
    if (!device_->loopback || frames <= 0) return;
    if (out) {
        device_->renderSamples(device_->device, out, frames);
        return;
    }
    std::vector<int16_t> scratch(static_cast<size_t>(frames) * 2);
    device_->renderSamples(device_->device, scratch.data(), frames);
}

} // namespace talvi
