// SPDX-License-Identifier: MIT
#include "engine/platform/SoundHaptics.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

struct Note {
    float frequency;  // Hz at the start; slides to `slideTo`
    float slideTo;
    float start;   // seconds
    float length;  // seconds
    float volume;
};

// A few enveloped tones: a soft attack so that nothing clicks, an exponential tail.
std::vector<float> Render(std::initializer_list<Note> notes, float noise = 0.0f) {
    float total = 0.0f;
    for (const Note& note : notes) {
        total = std::max(total, note.start + note.length);
    }
    std::vector<float> samples(static_cast<std::size_t>(total * SoundHaptics::kSampleRate) + 1, 0.0f);
    std::uint32_t seed = 0x9e3779b9u;
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.start * SoundHaptics::kSampleRate);
        const auto count = static_cast<std::size_t>(note.length * SoundHaptics::kSampleRate);
        float phase = 0.0f;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / SoundHaptics::kSampleRate;
            const float progress = t / note.length;
            const float frequency = note.frequency + (note.slideTo - note.frequency) * progress;
            phase += kTwoPi * frequency / SoundHaptics::kSampleRate;
            const float attack = std::min(1.0f, t / 0.004f);
            const float envelope = attack * std::exp(-4.0f * progress) * (1.0f - progress);
            seed = seed * 1664525u + 1013904223u;
            const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
            const float tone = std::sin(phase) + 0.25f * std::sin(2.0f * phase);
            samples[first + i] += note.volume * envelope * (tone * (1.0f - noise) + white * noise);
        }
    }
    for (float& sample : samples) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    return samples;
}

// Some audio libraries print their own complaints when there is no device; the game says it in
// its one log line instead. The device opens beside a running game, so whatever the game itself
// writes to stderr meanwhile is kept and passed on afterwards; only the audio library's lines go.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        _capture = std::tmpfile();
        _saved = _capture ? dup(STDERR_FILENO) : -1;
        if (_saved >= 0) {
            dup2(fileno(_capture), STDERR_FILENO);
        }
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        if (_saved >= 0) {
            std::fflush(stderr);
            dup2(_saved, STDERR_FILENO);
            close(_saved);
        }
        if (_capture) {
            std::rewind(_capture);
            std::array<char, 1024> line{};
            while (std::fgets(line.data(), static_cast<int>(line.size()), _capture)) {
                if (std::strncmp(line.data(), "ALSA lib ", 9) != 0) {
                    std::fputs(line.data(), stderr);
                }
            }
            std::fclose(_capture);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    std::FILE* _capture = nullptr;
    int _saved = -1;
};

}  // namespace

std::vector<float> SoundHaptics::Synthesize(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:  // a short tick: a node placed
            return Render({{1320.0f, 1760.0f, 0.0f, 0.06f, 0.35f}});
        case HapticKind::HeavyImpact:  // a thump
            return Render({{140.0f, 55.0f, 0.0f, 0.22f, 0.6f}}, 0.35f);
        case HapticKind::Success:  // a rising chime
            return Render({{523.25f, 523.25f, 0.0f, 0.16f, 0.3f},
                           {659.25f, 659.25f, 0.08f, 0.16f, 0.3f},
                           {783.99f, 783.99f, 0.16f, 0.3f, 0.35f}});
        case HapticKind::Failure:  // a falling buzz
            return Render({{392.0f, 370.0f, 0.0f, 0.18f, 0.3f}, {311.13f, 261.63f, 0.16f, 0.34f, 0.35f}}, 0.1f);
        case HapticKind::MediumImpact:  // a quick rising pair: cars gained
            return Render({{440.0f, 494.0f, 0.0f, 0.1f, 0.28f}, {659.25f, 880.0f, 0.07f, 0.16f, 0.28f}});
        case HapticKind::Warning:  // a quick falling pair: cars taken away
            return Render({{587.33f, 554.37f, 0.0f, 0.1f, 0.28f}, {415.3f, 329.63f, 0.07f, 0.18f, 0.28f}});
        case HapticKind::SoftImpact:  // a bright two-note chime: a coin
            return Render({{1567.98f, 1567.98f, 0.0f, 0.1f, 0.2f}, {2093.0f, 2093.0f, 0.05f, 0.22f, 0.2f}});
    }
    return {};
}

SoundHaptics::SoundHaptics(std::shared_ptr<IHaptics> next, bool muted, const WorkerMode mode)
    : _next(std::move(next)), _muted(muted), _mode(mode) {
    for (const HapticKind kind : kHapticKinds) {
        _sounds[static_cast<std::size_t>(kind)] = Synthesize(kind);
    }
    if (!_muted) {
        StartOpening();
    }
}

SoundHaptics::~SoundHaptics() {
    if (_opener.joinable()) {
        _opener.join();
    }
    ReportOpening();
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for the callback to finish
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundHaptics::StartOpening() {
    if (_openingBegun) {
        return;
    }
    _openingBegun = true;
    {
        const std::lock_guard lock(_mutex);
        _opening = true;
    }
    if (_mode == WorkerMode::Inline) {
        // The frame that turns the sound on waits for the device once; there is no one else to.
        OpenDevice();
        return;
    }
    try {
        _opener = std::thread([this] { OpenDevice(); });
    } catch (const std::system_error& error) {
        const std::lock_guard lock(_mutex);
        _opening = false;
        _pending.clear();
        _notice = fmt::format("No sound: the audio device could not be opened ({}).", error.what());
    }
}

void SoundHaptics::OpenDevice() {
    std::optional<std::string> notice;
    SDL_AudioDeviceID device = 0;
    {
        const QuietStderr quiet;
        // The window's thread opened the video system before this thread began, and SDL ends only
        // after this thread is joined, so no other start or end of an SDL system runs beside this.
        // Inline, this runs on the window's thread itself.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            notice = fmt::format("No sound: the audio system did not start ({}).", SDL_GetError());
        } else {
            SDL_AudioSpec wanted{};
            wanted.freq = kSampleRate;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 1;
            wanted.samples = 512;
            wanted.callback = &SoundHaptics::Mix;
            wanted.userdata = this;
            SDL_AudioSpec obtained{};
            device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
            if (device == 0) {
                notice = fmt::format("No sound: there is no audio device to play on ({}).", SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    {
        const std::lock_guard lock(_mutex);
        if (device != 0) {
            // The device opens paused, so its callback cannot be reading the voices yet; unpausing
            // takes the device lock, which hands them over to SDL's audio thread.
            const auto now = std::chrono::steady_clock::now();
            for (const Pending& pending : _pending) {
                if (now - pending.asked <= kStaleAfter) {
                    StartVoice(pending.kind);
                }
            }
            SDL_PauseAudioDevice(device, 0);
        }
        _pending.clear();
        _device = device;
        _opening = false;
        _notice = std::move(notice);
    }
    _opened.notify_all();
}

void SoundHaptics::ReportOpening() {
    std::optional<std::string> notice;
    {
        const std::lock_guard lock(_mutex);
        notice = std::exchange(_notice, std::nullopt);
    }
    if (notice) {
        Log::Warning(*notice);
    }
}

void SoundHaptics::SetMuted(bool muted) {
    _muted = muted;
    if (muted) {
        // What was waiting for the device is not heard any more either.
        const std::lock_guard lock(_mutex);
        _pending.clear();
    } else {
        StartOpening();
    }
}

bool SoundHaptics::hasDevice() const {
    const std::lock_guard lock(_mutex);
    return _device != 0;
}

bool SoundHaptics::WaitForDevice() {
    bool open = false;
    {
        std::unique_lock lock(_mutex);
        _opened.wait(lock, [this] { return !_opening; });
        open = _device != 0;
    }
    ReportOpening();
    return open;
}

void SoundHaptics::Play(HapticKind kind) {
    if (_next) {
        _next->Play(kind);
    }
    ReportOpening();
    if (_muted) {
        return;
    }
    const std::lock_guard lock(_mutex);
    if (_opening) {
        // A burst while the device opens keeps its first pulses; the rest would only pile up.
        if (_pending.size() < kMaximumPending) {
            _pending.push_back(Pending{kind, std::chrono::steady_clock::now()});
        }
        return;
    }
    if (_device == 0) {
        return;
    }
    SDL_LockAudioDevice(_device);
    StartVoice(kind);
    SDL_UnlockAudioDevice(_device);
}

void SoundHaptics::StartVoice(HapticKind kind) { _mixer.Start(&_sounds[static_cast<std::size_t>(kind)]); }

void SoundHaptics::Mix(void* self, unsigned char* stream, int length) {
    auto& haptics = *static_cast<SoundHaptics*>(self);
    // SDL hands a buffer aligned for its sample format.
    float* out = reinterpret_cast<float*>(stream);
    haptics._mixer.Mix(std::span<float>(out, static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace engine
