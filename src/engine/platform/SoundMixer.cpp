// SPDX-License-Identifier: MIT
#include "engine/platform/SoundMixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Sums up to eight sounds into one buffer. Start puts a sample list on a voice, and Mix moves each
// busy voice on by up to a buffer's length, freeing it once its list runs out so that Start can
// reuse it.
void SoundMixer::Start(const std::vector<float>* samples) {
    Voice* chosen = &_voices[0];
    for (Voice& voice : _voices) {
        if (!voice.samples) {
            chosen = &voice;
            break;
        }
        // With no voice free, the one that has played the most samples gives way.
        if (voice.position > chosen->position) {
            chosen = &voice;
        }
    }
    *chosen = Voice{samples, 0};
}

void SoundMixer::Mix(const std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& voice : _voices) {
        if (!voice.samples) {
            continue;
        }
        const std::vector<float>& samples = *voice.samples;
        for (std::size_t i = 0; i < out.size() && voice.position < samples.size(); ++i, ++voice.position) {
            out[i] += samples[voice.position];
        }
        if (voice.position >= samples.size()) {
            voice = Voice{};
        }
    }
    const float gain = volume();
    // Clamping follows the gain, so 0.8 + 0.7 at volume 0.5 comes out whole as 0.75.
    for (float& sample : out) {
        sample = std::clamp(sample * gain, -1.0f, 1.0f);
    }
}

void SoundMixer::SetVolume(const float volume) {
    // NaN is not a volume; it plays silent rather than loud.
    _volume.store(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

}  // namespace engine
