// SPDX-License-Identifier: MIT
#include "engine/platform/SoundMixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

std::vector<float> MixOnce(SoundMixer& mixer, std::size_t count) {
    std::vector<float> out(count, 7.0f);  // whatever the buffer held before
    mixer.Mix(out);
    return out;
}

// What the speaker plays follows the player's volume: half is half as loud, silent is silence,
// and a sound that would clip at full does not clip at a lower volume.
TEST(SoundMixer, EverySampleIsScaledByTheVolume) {
    const std::vector<float> sound = {0.0f, 0.4f, -0.8f, 0.6f};
    const struct {
        float volume;
        float scale;  // what the volume comes to
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f},  {0.0f, 0.0f},
                 {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        SoundMixer mixer;
        mixer.SetVolume(c.volume);
        EXPECT_EQ(mixer.volume(), c.scale);
        mixer.Start(&sound);
        const std::vector<float> out = MixOnce(mixer, 6);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            EXPECT_FLOAT_EQ(out[i], sound[i] * c.scale) << "sample " << i;
        }
        EXPECT_EQ(out[4], 0.0f) << "silence after the end";
        EXPECT_EQ(out[5], 0.0f);
    }
}

TEST(SoundMixer, VoicesAddUpBeforeTheVolumeAndTheSumIsHeldInRange) {
    const std::vector<float> loud = {0.8f, -0.8f};
    const struct {
        float volume;
        float first;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        SoundMixer mixer;
        mixer.SetVolume(c.volume);
        mixer.Start(&loud);
        mixer.Start(&loud);
        const std::vector<float> out = MixOnce(mixer, 2);
        EXPECT_FLOAT_EQ(out[0], c.first);
        EXPECT_FLOAT_EQ(out[1], -c.first);
    }
}

// A change of volume holds for a sound already playing, from its next samples on.
TEST(SoundMixer, TheVolumeChangesASoundAlreadyPlaying) {
    const std::vector<float> sound(8, 0.5f);
    SoundMixer mixer;
    mixer.Start(&sound);
    EXPECT_FLOAT_EQ(MixOnce(mixer, 4)[0], 0.5f);
    mixer.SetVolume(0.2f);
    EXPECT_FLOAT_EQ(MixOnce(mixer, 4)[0], 0.1f);
}

}  // namespace
}  // namespace engine
