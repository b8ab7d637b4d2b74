#include "engine/platform/SoundHaptics.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/core/WorkerModes.hpp"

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
// until that opening is over. The dummy driver needs no sound card.
class DummyAudio {
public:
    explicit DummyAudio(const char* driver = "dummy") { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DummyAudio() { unsetenv("SDL_AUDIODRIVER"); }
    DummyAudio(const DummyAudio&) = delete;
    DummyAudio& operator=(const DummyAudio&) = delete;
};

class SoundHapticsModes : public ::testing::TestWithParam<WorkerMode> {};

TEST_P(SoundHapticsModes, EveryPulseReachesTheNextHapticsMutedOrNot) {
    const DummyAudio audio;
    auto recording = std::make_shared<RecordingHaptics>();
    SoundHaptics haptics(recording, true, GetParam());
    haptics.Play(HapticKind::Success);
    haptics.SetMuted(false);
    haptics.Play(HapticKind::HeavyImpact);
    EXPECT_FALSE(haptics.muted());
    EXPECT_EQ(recording->played(), (std::vector<HapticKind>{HapticKind::Success, HapticKind::HeavyImpact}));
    haptics.WaitForDevice();
}

TEST_P(SoundHapticsModes, AMutedStartLeavesTheDeviceClosedUntilTheSoundIsTurnedOn) {
    const DummyAudio audio;
    SoundHaptics haptics(nullptr, true, GetParam());
    EXPECT_FALSE(haptics.WaitForDevice()) << "nothing to wait for while muted";
    haptics.SetMuted(false);
    EXPECT_TRUE(haptics.WaitForDevice());
    EXPECT_TRUE(haptics.hasDevice());
}

// Pulses asked for the moment the game starts, before the device can have opened, and pulses
// long after: none of them is lost or breaks the device, whichever thread gets there first.
TEST_P(SoundHapticsModes, PulsesAroundTheOpeningAllFindTheDevice) {
    const DummyAudio audio;
    auto recording = std::make_shared<RecordingHaptics>();
    {
        SoundHaptics haptics(recording, false, GetParam());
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

TEST_P(SoundHapticsModes, EndingBeforeTheDeviceHasOpenedWaitsForTheOpening) {
    const DummyAudio audio;
    for (int i = 0; i < 3; ++i) {
        SoundHaptics haptics(nullptr, false, GetParam());
        haptics.Play(HapticKind::LightImpact);
    }
}

TEST_P(SoundHapticsModes, WithoutAudioTheGameGoesOnSilentAfterOneWarning) {
    const DummyAudio audio("no-such-driver");
    const LogCapture capture;
    auto recording = std::make_shared<RecordingHaptics>();
    {
        SoundHaptics haptics(recording, false, GetParam());
        EXPECT_FALSE(haptics.WaitForDevice());
        haptics.Play(HapticKind::LightImpact);
        haptics.Play(HapticKind::Success);
        EXPECT_FALSE(haptics.hasDevice());
    }
    EXPECT_EQ(capture.Count("No sound: the audio system did not start"), 1u)
        << ::testing::PrintToString(capture.lines());
    EXPECT_EQ(recording->played().size(), 2u) << "the next haptics still hears every pulse";
}

INSTANTIATE_TEST_SUITE_P(Modes, SoundHapticsModes, test::kEveryWorkerMode, test::WorkerModeName);

// Where there are no threads, turning the sound on opens the device before the call returns, so
// the very next pulse is heard and nothing ever waits for an opening.
TEST(SoundHaptics, InlineTheDeviceIsOpenWhenTheSoundIsTurnedOn) {
    const DummyAudio audio;
    SoundHaptics haptics(nullptr, true, WorkerMode::Inline);
    EXPECT_FALSE(haptics.hasDevice());
    haptics.SetMuted(false);
    EXPECT_TRUE(haptics.hasDevice());
    haptics.Play(HapticKind::Success);
    EXPECT_TRUE(haptics.WaitForDevice());
}

}  // namespace
}  // namespace engine
