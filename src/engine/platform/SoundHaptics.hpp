#pragma once

#include "engine/core/IHaptics.hpp"

#include <array>
#include <memory>
#include <vector>

namespace engine {

// Haptics on the desktop: each kind plays a short synthesized sound through SDL audio, and every
// pulse is also handed on to another IHaptics (a recorder, a phone's motor). With no audio device
// the game stays silent after one log line.
class SoundHaptics final : public IHaptics {
public:
    static constexpr int kSampleRate = 48000;

    explicit SoundHaptics(std::shared_ptr<IHaptics> next = nullptr, bool muted = false);
    ~SoundHaptics() override;
    SoundHaptics(const SoundHaptics&) = delete;
    SoundHaptics& operator=(const SoundHaptics&) = delete;

    void Play(HapticKind kind) override;

    bool muted() const noexcept { return _muted; }
    void SetMuted(bool muted) noexcept { _muted = muted; }
    bool hasDevice() const noexcept { return _device != 0; }

    // The mono samples of a kind's sound, from -1 to 1; the same every time.
    static std::vector<float> Synthesize(HapticKind kind);

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;
    };
    static constexpr std::size_t kMaximumVoices = 8;

    static void Mix(void* self, unsigned char* stream, int length);

    std::shared_ptr<IHaptics> _next;
    std::array<std::vector<float>, 4> _sounds;
    std::array<Voice, kMaximumVoices> _voices{};  // touched by the audio thread under the device lock
    unsigned int _device = 0;
    bool _muted = false;
};

}  // namespace engine
