// SPDX-License-Identifier: MIT
#include "engine/platform/SoundHaptics.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/core/WorkerModes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

TEST(SoundHaptics, EachKindHasAShortCleanSoundOfItsOwn) {
    std::vector<std::vector<float>> sounds;
    for (const HapticKind kind : kHapticKinds) {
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

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// The loudest 20 ms of a sound, as the ear would weigh it.
float LoudestStretch(const std::vector<float>& samples) {
    const std::size_t window = SoundHaptics::kSampleRate / 50;
    float loudest = 0.0f;
    for (std::size_t start = 0; start < samples.size(); start += window / 2) {
        double sum = 0.0;
        const std::size_t end = std::min(samples.size(), start + window);
        for (std::size_t i = start; i < end; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        loudest = std::max(loudest, static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    return loudest;
}

// The pitch at a moment of a sound, from how often it crosses zero over 10 ms there.
float PitchAt(const std::vector<float>& samples, float seconds) {
    const auto start = static_cast<std::size_t>(seconds * SoundHaptics::kSampleRate);
    const std::size_t window = SoundHaptics::kSampleRate / 100;
    int crossings = 0;
    for (std::size_t i = start + 1; i < std::min(samples.size(), start + window); ++i) {
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) {
            ++crossings;
        }
    }
    return static_cast<float>(crossings) * 50.0f;
}

// What adds rises, what takes away falls, the coin rings high; none is louder than the arrival.
TEST(SoundHaptics, GainRisesLossFallsTheCoinChimesAndNoneOutdoesTheArrival) {
    const std::vector<float> arrival = SoundHaptics::Synthesize(HapticKind::Success);
    const std::vector<float> gain = SoundHaptics::Synthesize(HapticKind::MediumImpact);
    const std::vector<float> loss = SoundHaptics::Synthesize(HapticKind::Warning);
    const std::vector<float> coin = SoundHaptics::Synthesize(HapticKind::SoftImpact);
    const float end = 0.15f;  // inside the second note of each pair
    EXPECT_GT(PitchAt(gain, end), 1.3f * PitchAt(gain, 0.01f)) << "gain rises";
    EXPECT_LT(PitchAt(loss, end), 0.8f * PitchAt(loss, 0.01f)) << "loss falls";
    EXPECT_GT(PitchAt(coin, 0.02f), 2.0f * PitchAt(gain, 0.02f)) << "the coin rings high";
    for (const HapticKind kind : {HapticKind::MediumImpact, HapticKind::Warning, HapticKind::SoftImpact}) {
        SCOPED_TRACE(std::string(HapticKindName(kind)));
        const std::vector<float> samples = SoundHaptics::Synthesize(kind);
        EXPECT_LE(Peak(samples), Peak(arrival));
        EXPECT_LE(LoudestStretch(samples), LoudestStretch(arrival));
        EXPECT_LT(samples.size(), arrival.size()) << "shorter than the arrival jingle";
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
    auto recording = std::make_shared<RecordingHaptics>();
    for (int i = 0; i < 3; ++i) {
        SoundHaptics haptics(recording, false, GetParam());
        haptics.Play(HapticKind::LightImpact);
    }  // each ends while its device may still be opening
    EXPECT_EQ(recording->played().size(), 3u) << "every pulse still went on to the next haptics";
    SoundHaptics after(nullptr, false, GetParam());
    EXPECT_TRUE(after.WaitForDevice()) << "an ending mid-opening leaves the sound free to open again";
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
