#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tracked_set.h"

namespace engine {

namespace {

// The device mixes on its own clock; past this much disagreement with a source's clock (after a
// stall of the mixer, say) the OpenAL source is moved to where the clock says.
constexpr double kMaxDrift = 0.2;
std::uint64_t keyOf(const AudioSource& s) {
    const Handle h = s.handle();
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

// Whether the source needs an OpenAL source: it plays or holds a position in something to hear.
bool audible(const AudioSource& s) { return (s.isPlaying() || s.isPaused()) && s.clip && s.clip->frameCount() > 0; }

}  // namespace

struct AudioSystem::Impl {
    struct Buffer {
        ClipPtr clip;  ///< Keeps the clip (and so the key's address) alive while OpenAL holds it.
        ALuint name = 0;
        int users = 0;
    };
    struct Voice {
        Ref<AudioSource> owner;
        ALuint source = 0;
        const AudioClip* clip = nullptr;
        std::uint32_t cue = 0;
        bool needsStart = true;  ///< Play was asked for and OpenAL has not been told yet.
        float gain = -1.0f;
        float pitch = -1.0f;
        int looping = -1;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    bool devicePaused = false;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::unordered_map<std::uint64_t, Voice> voices;

    ~Impl() {
        if (!device) return;
        makeCurrent();
        for (auto& [key, v] : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.name);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
    }

    // Several engines (tests) may each have a context; OpenAL calls go to the current one.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    static void checkErrors(std::string_view what) {
        const ALenum e = alGetError();
        if (e != AL_NO_ERROR)
            log::once("openal:" + std::string(what), log::Level::Warning,
                      "audio: OpenAL error " + std::to_string(e) + " while " + std::string(what));
    }

    ALuint bufferFor(const ClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it == buffers.end()) {
            alGetError();
            ALuint name = 0;
            alGenBuffers(1, &name);
            const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
            const auto& pcm = clip->samples();
            alBufferData(name, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                         clip->sampleRate());
            if (alGetError() != AL_NO_ERROR) {
                if (name) alDeleteBuffers(1, &name);
                alGetError();
                log::once("openal-buffer:" + clip->name(), log::Level::Warning,
                          "audio: the clip '" + clip->name() + "' cannot be uploaded to OpenAL; it is not heard");
                return 0;
            }
            it = buffers.emplace(clip.get(), Buffer{clip, name, 0}).first;
        }
        ++it->second.users;
        return it->second.name;
    }

    void releaseBuffer(const AudioClip* clip) {
        if (auto it = buffers.find(clip); it != buffers.end()) --it->second.users;
    }

    ALuint acquireSource() {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            log::once("openal-sources", log::Level::Warning,
                      "audio: OpenAL has no source left; sounds beyond this many at once are not heard");
            return 0;
        }
        // Sound in this game is not placed in space: every source plays at the listener.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        return s;
    }

    void release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        if (v.clip) releaseBuffer(v.clip);
        alDeleteSources(1, &v.source);
        v.source = 0;
    }

    /// Brings one OpenAL source in line with its AudioSource; false when it cannot play.
    bool follow(Voice& v, const AudioSource& s) {
        const ALuint src = v.source;
        if (v.clip != s.clip.get()) {
            alSourceStop(src);
            alSourcei(src, AL_BUFFER, 0);
            if (v.clip) releaseBuffer(v.clip);
            v.clip = nullptr;
            const ALuint buffer = bufferFor(s.clip);
            if (!buffer) return false;
            alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
            v.clip = s.clip.get();
            v.cue = s.cue() - 1;  // a new clip starts at the source's time
        }
        if (const float g = s.effectiveVolume(); g != v.gain) alSourcef(src, AL_GAIN, v.gain = g);
        if (const float p = s.effectivePitch(); p != v.pitch) alSourcef(src, AL_PITCH, v.pitch = p);
        if (const int l = s.loop ? 1 : 0; l != v.looping)
            alSourcei(src, AL_LOOPING, (v.looping = l) ? AL_TRUE : AL_FALSE);

        // OpenAL refuses an offset at the very end, where a clock set to the clip's length stands
        // until the next frame ends the clip.
        const double lastFrame = s.clip->length() - 1.0 / s.clip->sampleRate();
        const auto offset = static_cast<ALfloat>(std::min<double>(s.time(), lastFrame));
        ALint state = AL_INITIAL;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (v.cue != s.cue()) {
            // On a playing or paused source this seeks at once; on a stopped one it applies at play.
            alSourcef(src, AL_SEC_OFFSET, offset);
            v.cue = s.cue();
            if (state != AL_PLAYING && state != AL_PAUSED) v.needsStart = true;
        } else if (s.isPlaying() && state == AL_PLAYING) {
            ALfloat heard = 0.0f;
            alGetSourcef(src, AL_SEC_OFFSET, &heard);
            double drift = std::abs(heard - s.time());
            if (s.loop) drift = std::min(drift, s.clip->length() - drift);
            if (drift > kMaxDrift) alSourcef(src, AL_SEC_OFFSET, offset);
        }
        if (s.isPlaying()) {
            // A stopped source that was not asked to start ran out just ahead of the clock: leave it.
            if (state == AL_PAUSED || (v.needsStart && state != AL_PLAYING)) alSourcePlay(src);
            v.needsStart = false;
        } else if (state == AL_PLAYING) {
            alSourcePause(src);
        }
        return true;
    }
};

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(Options options) : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    if (!options_.openDevice) {
        log::info("audio: running without a sound device; sounds keep their timing but are not heard");
        return;
    }
    Impl& d = *impl_;
    d.device = alcOpenDevice(options_.deviceName.empty() ? nullptr : options_.deviceName.c_str());
    if (d.device) {
        d.context = alcCreateContext(d.device, nullptr);
        if (!d.context) {
            alcCloseDevice(d.device);
            d.device = nullptr;
        }
    }
    if (!d.device) {
        log::warning("audio: no sound device could be opened" +
                     (options_.deviceName.empty() ? std::string() : " ('" + options_.deviceName + "')") +
                     "; the game runs without sound");
        return;
    }
    d.makeCurrent();
    if (alcIsExtensionPresent(d.device, "ALC_SOFT_pause_device")) {
        d.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(d.device, "alcDevicePauseSOFT"));
        d.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(d.device, "alcDeviceResumeSOFT"));
    }
}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::hasDevice() const { return impl_->device != nullptr; }

unsigned AudioSystem::alSourceOf(const AudioSource& source) const {
    auto it = impl_->voices.find(keyOf(source));
    return it == impl_->voices.end() ? 0u : it->second.source;
}

std::size_t AudioSystem::voiceCount() const { return impl_->voices.size(); }
std::size_t AudioSystem::bufferCount() const { return impl_->buffers.size(); }

void AudioSystem::input(Engine& engine) {
    if (appPaused_) return;
    const double dt = engine.time().unscaledDeltaTime();
    for (AudioSource* s : engine.service<TrackedSet<AudioSource>>().items()) s->advance(dt);
}

void AudioSystem::render(Engine& engine) {
    if (!appPaused_) follow(engine);
}

void AudioSystem::sweep(Engine& engine) {
    Impl& d = *impl_;
    const auto& tracked = engine.service<TrackedSet<AudioSource>>();
    for (auto it = d.voices.begin(); it != d.voices.end();) {
        const AudioSource* s = it->second.owner.get();
        if (s && tracked.contains(s) && audible(*s)) {
            ++it;
            continue;
        }
        d.release(it->second);
        it = d.voices.erase(it);
    }
}

void AudioSystem::follow(Engine& engine) {
    Impl& d = *impl_;
    if (!d.device) return;
    d.makeCurrent();
    sweep(engine);
    for (AudioSource* s : engine.service<TrackedSet<AudioSource>>().items()) {
        if (!audible(*s)) continue;
        auto it = d.voices.find(keyOf(*s));
        if (it == d.voices.end()) {
            const ALuint source = d.acquireSource();
            if (!source) continue;
            Impl::Voice v;
            v.owner = s;
            v.source = source;
            v.cue = s->cue() - 1;
            it = d.voices.emplace(keyOf(*s), v).first;
        }
        if (!d.follow(it->second, *s)) {
            d.release(it->second);
            d.voices.erase(it);
        }
    }
    Impl::checkErrors("updating sources");
}

void AudioSystem::sceneLoaded(Engine& engine) {
    Impl& d = *impl_;
    if (!d.device) return;
    d.makeCurrent();
    sweep(engine);  // the old scene's sources are gone: their clips may be unused now
    std::erase_if(d.buffers, [](auto& item) {
        if (item.second.users > 0) return false;
        alDeleteBuffers(1, &item.second.name);
        return true;
    });
}

void AudioSystem::applicationPaused(Engine& engine, bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    Impl& d = *impl_;
    if (!d.device) return;
    d.makeCurrent();
    if (paused) {
        if (options_.pauseDevice && d.pauseDevice) {
            d.pauseDevice(d.device);
            d.devicePaused = true;
            return;
        }
        for (auto& [key, v] : d.voices) {
            ALint state = AL_INITIAL;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) alSourcePause(v.source);
        }
        return;
    }
    if (d.devicePaused) {
        d.resumeDevice(d.device);
        d.devicePaused = false;
    }
    // Sources paused one by one play again here, and whatever the game did meanwhile takes effect.
    follow(engine);
}

}  // namespace engine
