// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// The sounds playing at once and their mix at the player's volume. It knows no audio device:
// SoundHaptics hands it to SDL's audio thread under the device lock, and a test mixes by hand.
//
// Threads: Start and Mix are called under one lock (the device's) or before the device plays;
// SetVolume may be called from any thread at any time.
class SoundMixer final {
public:
    static constexpr std::size_t kMaximumVoices = 8;

    // Plays `samples` from their start on a free voice, or else on the one nearest its end. The
    // samples must outlive the mixer.
    void Start(const std::vector<float>* samples);
    // The next samples of every voice added up, scaled by the volume and held from -1 to 1.
    void Mix(std::span<float> out);

    // 0 is silent and 1 plays the sounds as they were made; anything else is held in between.
    void SetVolume(float volume);
    float volume() const noexcept { return _volume.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;
    };

    std::array<Voice, kMaximumVoices> _voices{};
    std::atomic<float> _volume{1.0f};
};

}  // namespace engine
