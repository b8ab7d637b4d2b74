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

// The device opens on a thread of its own that reads the environment, so the variable stays set
// until that opening is over.
class DummyAudio {
public:
    DummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }  // no sound card needed
    ~DummyAudio() { unsetenv("SDL_AUDIODRIVER"); }
    DummyAudio(const DummyAudio&) = delete;
    DummyAudio& operator=(const DummyAudio&) = delete;
};

TEST(SoundHaptics, EveryPulseReachesTheNextHapticsMutedOrNot) {
    const DummyAudio audio;
    auto recording = std::make_shared<RecordingHaptics>();
    SoundHaptics haptics(recording, true);
    haptics.Play(HapticKind::Success);
    haptics.SetMuted(false);
    haptics.Play(HapticKind::HeavyImpact);
    EXPECT_FALSE(haptics.muted());
    EXPECT_EQ(recording->played(), (std::vector<HapticKind>{HapticKind::Success, HapticKind::HeavyImpact}));
    haptics.WaitForDevice();
}

TEST(SoundHaptics, AMutedStartLeavesTheDeviceClosedUntilTheSoundIsTurnedOn) {
    const DummyAudio audio;
    SoundHaptics haptics(nullptr, true);
    EXPECT_FALSE(haptics.WaitForDevice()) << "nothing to wait for while muted";
    haptics.SetMuted(false);
    EXPECT_TRUE(haptics.WaitForDevice());
    EXPECT_TRUE(haptics.hasDevice());
}

// Pulses asked for the moment the game starts, before the device can have opened, and pulses
// long after: none of them is lost or breaks the device, whichever thread gets there first.
TEST(SoundHaptics, PulsesAroundTheOpeningAllFindTheDevice) {
    const DummyAudio audio;
    auto recording = std::make_shared<RecordingHaptics>();
    {
        SoundHaptics haptics(recording);
        for (int i = 0; i < 40; ++i) {
            haptics.Play(i % 2 ? HapticKind::LightImpact : HapticKind::Failure);
        }
        EXPECT_TRUE(haptics.WaitForDevice());
        haptics.Play(HapticKind::Success);
        haptics.SetMuted(true);
        haptics.Play(HapticKind::HeavyImpact);
    }  // closing waits for the audio thread
    EXPECT_EQ(recording->played().size(), 42u);
}

TEST(SoundHaptics, EndingBeforeTheDeviceHasOpenedWaitsForTheOpening) {
    const DummyAudio audio;
    for (int i = 0; i < 3; ++i) {
        SoundHaptics haptics;
        haptics.Play(HapticKind::LightImpact);
    }
}

}  // namespace
}  // namespace engine
