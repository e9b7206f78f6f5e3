// Sound: decode time, play-position precision and smoothness, drift of two sounds started together.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/OpenALBackend.h"
#include "engine/sound/SoundDecoder.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int RATE = 44100;

// A stereo Ogg Vorbis file of `seconds` of chords and noise, encoded once per run.
std::string encodeOgg(double seconds) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 2, RATE, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    ogg_page og;
    ogg_packet op;
    auto flush = [&](bool all) {
        while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<char*>(og.header), og.header_len);
            out.append(reinterpret_cast<char*>(og.body), og.body_len);
        }
    };
    ogg_packet h1, h2, h3;
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    flush(true);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    long total = static_cast<long>(seconds * RATE), done = 0;
    while (done <= total) {
        int n = static_cast<int>(std::min<long>(4096, total - done));
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                double t = double(done + i) / RATE;
                double chord = std::sin(2 * M_PI * 220 * t) + 0.5 * std::sin(2 * M_PI * 277.2 * t) +
                               0.3 * std::sin(2 * M_PI * 329.6 * t * (1 + 0.01 * std::sin(t)));
                buf[0][i] = float(0.25 * chord) + noise(rng);
                buf[1][i] = float(0.25 * chord * std::cos(t)) + noise(rng);
            }
        }
        vorbis_analysis_wrote(&vd, n);
        done += n > 0 ? n : 1;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flush(false);
            }
        }
        if (n == 0) break;
    }
    flush(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void BM_DecodeOgg3MinStereo(benchmark::State& state) {
    static const std::string file = encodeOgg(180);
    for (auto _ : state) {
        auto b = talvi::SoundDecoder::decodeOgg(file);
        benchmark::DoNotOptimize(b.samples.data());
    }
    state.counters["file_MB"] = file.size() / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_DecodeOgg3MinStereo)->Unit(benchmark::kMillisecond);

std::shared_ptr<const talvi::SoundBuffer> silence(double seconds, int channels) {
    auto b = std::make_shared<talvi::SoundBuffer>();
    b->sampleRate = RATE;
    b->channels = channels;
    b->samples.assign(size_t(seconds * RATE) * channels, 0);
    return b;
}

// A loopback device that mixes `period` frames at a time on a simulated clock; the play position
// is read every millisecond between mixes, as a game reading it at a high frame rate would.
struct Loopback {
    std::shared_ptr<talvi::SimulatedClock> clock = std::make_shared<talvi::SimulatedClock>();
    talvi::OpenALBackend* device = nullptr;
    Loopback() {
        talvi::Application::initHeadless(clock);
        auto b = talvi::OpenALBackend::openLoopback(RATE);
        device = b.get();
        talvi::AudioBackend::install(std::move(b));
    }
    ~Loopback() {
        talvi::AudioBackend::reset();
        talvi::Application::shutdown();
    }
};

void BM_PlayPositionLoopback(benchmark::State& state) {
    const int period = int(state.range(0));
    double maxErr = 0, sumErr = 0, maxBack = 0, maxJump = 0, maxStale = 0;
    long reads = 0;
    for (auto _ : state) {
        Loopback lb;
        auto s = std::make_shared<FlxSound>();
        s->loadEmbedded(silence(70, 2));
        s->play();
        double prev = 0;
        double periodSec = double(period) / RATE;
        int64_t mixed = 0; // frames the device has mixed: its reported position
        double mixedAt = 0, nextMix = 0;
        for (int ms = 1; ms <= 60000; ++ms) {
            double t = ms / 1000.0;
            // The mixer runs on its own schedule, between the reads.
            while (nextMix <= t) {
                lb.clock->set(nextMix);
                lb.device->render(period);
                mixed += period;
                mixedAt = nextMix;
                nextMix += periodSec;
            }
            lb.clock->set(t);
            double shown = s->getTime();
            // The device position between its mixes runs on from the last one.
            double device = (double(mixed) / RATE + (t - mixedAt)) * 1000.0;
            double reported = double(mixed) / RATE * 1000.0;
            if (t > 1.0) {
                double err = std::abs(shown - device);
                maxErr = std::max(maxErr, err);
                sumErr += err;
                maxStale = std::max(maxStale, std::abs(shown - reported));
                maxBack = std::max(maxBack, prev - shown);
                maxJump = std::max(maxJump, shown - prev);
                ++reads;
            }
            prev = shown;
        }
        s->destroy();
    }
    state.counters["max_error_ms"] = maxErr;
    state.counters["mean_error_ms"] = reads ? sumErr / reads : 0;
    state.counters["max_vs_reported_ms"] = maxStale;
    state.counters["max_backward_ms"] = maxBack;
    state.counters["max_jump_per_1ms_read_ms"] = maxJump;
}
BENCHMARK(BM_PlayPositionLoopback)->Arg(1024)->Arg(512)->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds of song each read-rate run plays (simulated, so the run itself takes far less).
double songSeconds() {
    const char* v = std::getenv("TALVI_BENCH_SONG_SECONDS");
    double s = v ? std::atof(v) : 0;
    return s > 0 ? s : 150;
}

// The seed of the mixer's lateness and the frames' jitter (TALVI_BENCH_SEED), 11 unless set.
unsigned benchSeed() {
    const char* v = std::getenv("TALVI_BENCH_SEED");
    return v ? unsigned(std::strtoul(v, nullptr, 10)) : 11;
}

// The song read once per frame at a game's frame rate, on a loopback device that mixes 1024 frames
// at a time on its own schedule, waking 0-1 ms late (seeded) for each mix; frames come ±0.5 ms off
// their period. Warm: the device has played three seconds of menu music, read at the same rate,
// before the song starts (as the title screen does in the game); cold: the song is the first thing
// the device plays. A device may run a little slow (ppm > 0) against the application clock, as sound
// cards do; device_clock 0 times positions by the estimate that serves devices without a clock;
// sampler 1 reads the device clock between the frames when the device asks for it (as the real
// device's sampling thread does, waking 0-0.1 ms late), 0 only when a frame reads a position; late 0
// mixes exactly on time.
// Errors are against the device position (the frames mixed plus the time since the mix was due, at
// the device's own rate); drift is the mean error of the last 30 s minus that of the first 30 s.
void BM_PlayPositionAtReadRate(benchmark::State& state) {
    const unsigned seed = benchSeed();
    const int rate = int(state.range(0));
    const bool warm = state.range(1) != 0;
    const double stretch = 1 + double(state.range(2)) * 1e-6;
    const bool deviceClock = state.range(3) != 0;
    const bool sampler = state.range(4) != 0;
    const double lateness = state.range(5) != 0 ? 0.001 : 0;
    const int period = 1024;
    const double periodSec = double(period) / RATE * stretch;
    const double song = songSeconds();
    double maxErr = 0, sumErr = 0, sumSigned = 0, maxBack = 0, maxStep = 0, firstMax = 0, after10 = 0;
    double early = 0, late = 0;
    long reads = 0, earlyN = 0, lateN = 0;
    for (auto _ : state) {
        Loopback lb;
        lb.device->useDeviceClock(deviceClock);
        // The mixer, the frames and the sampler each draw from a stream of their own: the device
        // mixes the same way whatever the frame rate or the sampler, as a real one does.
        std::mt19937 mixerRng(seed), frameRng(seed + 2), samplerRng(seed + 1);
        std::uniform_real_distribution<double> wake(0, lateness), jitter(-0.0005, 0.0005),
            samplerLate(0, 0.0001);
        auto menu = std::make_shared<FlxSound>();
        menu->loadEmbedded(silence(5, 2));
        auto music = std::make_shared<FlxSound>();
        music->loadEmbedded(silence(song + 5, 2));
        const double preroll = warm ? 3.0 : 0.0;
        // Frames are not aligned with the mixer: the first one comes 13.7 ms after the device opened.
        const double first = 0.0137;
        if (warm) menu->play();
        int64_t mixed = 0;
        double mixedAt = 0, nextMix = 0, nextWake = wake(mixerRng), nextTick = 0.001;
        double prev = 0, prevAt = 0, start = -1;
        const long frames = long((preroll + song) * rate);
        for (long k = 0; k < frames; ++k) {
            double t = first + double(k) / rate + (k > 0 ? jitter(frameRng) : 0);
            // The mixer and the sampler run on their own schedules, between the frames.
            while (nextWake <= t || (sampler && nextTick <= t)) {
                if (nextWake <= nextTick || !sampler) {
                    lb.clock->set(nextWake);
                    lb.device->render(period);
                    if (start >= 0) mixed += period;
                    mixedAt = nextMix;
                    nextMix += periodSec;
                    nextWake = nextMix + wake(mixerRng);
                } else {
                    lb.clock->set(nextTick);
                    nextTick = lb.device->sampleDeviceClock() + samplerLate(samplerRng);
                }
            }
            lb.clock->set(t);
            if (start < 0 && t >= first + preroll) {
                menu->stop();
                music->play();
                start = t;
                mixed = 0;
            }
            if (start < 0) {
                menu->getTime();
                continue;
            }
            double shown = music->getTime();
            double device = (double(mixed) / RATE + (t - mixedAt) / stretch) * 1000.0;
            double since = t - start;
            double err = shown - device;
            if (since <= 0.1) {
                firstMax = std::max(firstMax, std::abs(err));
            } else {
                maxErr = std::max(maxErr, std::abs(err));
                if (since > 10) after10 = std::max(after10, std::abs(err));
                sumErr += std::abs(err);
                sumSigned += err;
                ++reads;
                if (since < 30) early += err, ++earlyN;
                if (since > song - 30) late += err, ++lateN;
            }
            if (t > start) {
                maxBack = std::max(maxBack, prev - shown);
                maxStep = std::max(maxStep, std::abs((shown - prev) - (t - prevAt) * 1000.0));
            }
            prev = shown;
            prevAt = t;
        }
        menu->destroy();
        music->destroy();
    }
    state.counters["max_error_ms"] = maxErr;
    state.counters["max_error_after_10s_ms"] = after10;
    state.counters["mean_error_ms"] = reads ? sumErr / reads : 0;
    state.counters["mean_signed_ms"] = reads ? sumSigned / reads : 0;
    state.counters["first_100ms_max_ms"] = firstMax;
    state.counters["drift_ms"] = (lateN ? late / lateN : 0) - (earlyN ? early / earlyN : 0);
    state.counters["max_backward_ms"] = maxBack;
    state.counters["max_step_off_real_ms"] = maxStep;
}
BENCHMARK(BM_PlayPositionAtReadRate)
    ->ArgNames({"reads_per_s", "warm", "ppm", "device_clock", "sampler", "late"})
    ->ArgsProduct({{30, 60, 120, 240}, {1}, {0, 100}, {1}, {1, 0}, {1}})
    ->ArgsProduct({{30, 60, 120, 240}, {1}, {0}, {1}, {1, 0}, {0}})
    ->ArgsProduct({{30, 60, 120, 240}, {1}, {0}, {0}, {0}, {1}})
    ->ArgsProduct({{30, 60, 120, 240}, {0}, {0}, {1}, {1}, {1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_DriftTwoSounds10Min(benchmark::State& state) {
    double maxDrift = 0, endDrift = 0;
    for (auto _ : state) {
        Loopback lb;
        auto buffer = silence(600, 1);
        auto music = std::make_shared<FlxSound>(), vocals = std::make_shared<FlxSound>();
        music->loadEmbedded(buffer);
        vocals->loadEmbedded(buffer);
        lb.device->beginBatch();
        music->play();
        lb.device->render(300); // the mixer may run between the two calls
        vocals->play();
        lb.device->endBatch();
        const int period = 1024;
        double t = 0;
        for (long done = 0; done + period < 600L * RATE; done += period) {
            lb.device->render(period);
            t += double(period) / RATE;
            lb.clock->set(t);
            double d = std::abs(music->getTime() - vocals->getTime());
            maxDrift = std::max(maxDrift, d);
            endDrift = d;
        }
        music->destroy();
        vocals->destroy();
    }
    state.counters["max_drift_ms"] = maxDrift;
    state.counters["drift_at_end_ms"] = endDrift;
}
BENCHMARK(BM_DriftTwoSounds10Min)->Iterations(1)->Unit(benchmark::kMillisecond);

// The default device in real time (OpenAL's null output unless a sound card is there), read about
// every millisecond or once per frame of a 60 fps game: how far the shown time moves beyond the
// real time between two reads, and how far it strays from the time since it started (the offset
// includes where in a mix the sound started; its spread is the error).
void BM_PlayPositionRealtimeDevice(benchmark::State& state) {
    const int rate = int(state.range(0));
    double maxBack = 0, maxExcess = 0, maxLag = 0, lo = 1e9, hi = -1e9;
    for (auto _ : state) {
        talvi::AudioBackend::reset();
        std::string error;
        auto b = talvi::OpenALBackend::openDefault(&error);
        if (!b) {
            state.SkipWithError(error.c_str());
            return;
        }
        talvi::AudioBackend::install(std::move(b));
        auto s = std::make_shared<FlxSound>();
        s->loadEmbedded(silence(5, 2));
        auto& clock = talvi::audioClock();
        double start = clock.now();
        s->play();
        double prev = 0, prevAt = start;
        for (long k = 1; clock.now() - start < 3.0; ++k) {
            clock.sleepUntil(start + double(k) / rate);
            double at = clock.now();
            double shown = s->getTime();
            if (at - start > 0.5) {
                double offset = shown - (at - start) * 1000.0;
                maxBack = std::max(maxBack, prev - shown);
                maxExcess = std::max(maxExcess, std::abs((shown - prev) - (at - prevAt) * 1000.0));
                maxLag = std::max(maxLag, std::abs(offset));
                lo = std::min(lo, offset);
                hi = std::max(hi, offset);
            }
            prev = shown;
            prevAt = at;
        }
        s->destroy();
        talvi::AudioBackend::reset();
    }
    state.counters["max_backward_ms"] = maxBack;
    state.counters["max_step_beyond_real_time_ms"] = maxExcess;
    state.counters["max_offset_from_start_clock_ms"] = maxLag;
    state.counters["offset_spread_ms"] = hi - lo;
}
BENCHMARK(BM_PlayPositionRealtimeDevice)
    ->ArgName("reads_per_s")
    ->Arg(1000)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // OpenAL reads its driver list once, when it is first used: without a sound card, its null
    // output plays in real time.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
