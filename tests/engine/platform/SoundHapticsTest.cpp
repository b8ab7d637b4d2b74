#include "engine/platform/SoundHaptics.hpp"

#include "engine/core/RecordingHaptics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

TEST(SoundHaptics, EachKindHasAShortCleanSoundOfItsOwn) {
    const HapticKind kinds[] = {HapticKind::LightImpact, HapticKind::HeavyImpact, HapticKind::Success,
                                HapticKind::Failure};
    std::vector<std::vector<float>> sounds;
    for (const HapticKind kind : kinds) {
        SCOPED_TRACE(std::string(HapticKindName(kind)));
        const std::vector<float> samples = SoundHaptics::Synthesize(kind);
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(samples.size(), static_cast<std::size_t>(SoundHaptics::kSampleRate)) << "under a second";
        float peak = 0.0f;
        for (const float s : samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f) << "audible";
        // No click: it starts and ends at (almost) silence.
        EXPECT_LT(std::abs(samples.front()), 0.05f);
        EXPECT_LT(std::abs(samples.back()), 0.05f);
        EXPECT_EQ(SoundHaptics::Synthesize(kind), samples) << "the same every time";
        sounds.push_back(samples);
    }
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        for (std::size_t j = i + 1; j < sounds.size(); ++j) {
            EXPECT_NE(sounds[i], sounds[j]);
        }
    }
}

TEST(SoundHaptics, EveryPulseReachesTheNextHapticsMutedOrNot) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
    auto recording = std::make_shared<RecordingHaptics>();
    SoundHaptics haptics(recording, true);
    haptics.Play(HapticKind::Success);
    haptics.SetMuted(false);
    haptics.Play(HapticKind::HeavyImpact);
    EXPECT_FALSE(haptics.muted());
    EXPECT_EQ(recording->played(), (std::vector<HapticKind>{HapticKind::Success, HapticKind::HeavyImpact}));
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
