// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IHaptics.hpp"
#include "engine/core/WorkerThreads.hpp"
#include "engine/platform/SoundMixer.hpp"

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Haptics on the desktop: each kind plays a short synthesized sound through SDL audio, and every
// pulse is also handed on to another IHaptics (a recorder, a phone's motor). With no audio device
// the game stays silent after one log line.
//
// Finding and opening the audio device can take a tenth of a second, so it happens on a thread of
// its own and the window never waits for it; while the sound starts muted it is not opened at all
// until the player turns the sound on. Where there are no threads (Inline), the device opens on the
// game's thread instead, at the same moments and with the same notices. A pulse asked for while the
// device is still opening plays as soon as it is open, unless it is older than kStaleAfter by then:
// a click heard that late would belong to nothing on the screen.
//
// Threads: the game's thread calls every public function. The opening (on its own thread, or on
// the game's inline) touches only the SDL audio subsystem, `_device`, `_opening`, `_pending` and
// `_notice` (those four under `_mutex`), and `_mixer` before it lets the device play. SDL's audio
// thread runs Mix, which reads `_mixer` and `_sounds` under the device lock that Play also takes;
// the volume alone may change beside it.
// `_sounds` never changes after the constructor. Nothing but the game's thread writes the log.
class SoundHaptics final : public IHaptics {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr std::chrono::milliseconds kStaleAfter{250};

    explicit SoundHaptics(std::shared_ptr<IHaptics> next = nullptr, bool muted = false,
                          WorkerMode mode = kDefaultWorkerMode);
    ~SoundHaptics() override;
    SoundHaptics(const SoundHaptics&) = delete;
    SoundHaptics& operator=(const SoundHaptics&) = delete;

    void Play(HapticKind kind) override;

    bool muted() const noexcept { return _muted; }
    // The player's volume from 0 (silent, though the sound is still on) to 1; it holds for the
    // sounds already playing too.
    void SetVolume(float volume) { _mixer.SetVolume(volume); }
    float volume() const noexcept { return _mixer.volume(); }
    // Turning the sound on opens the device (off the game's thread unless inline) the first time.
    void SetMuted(bool muted);
    // False while the device is still opening.
    bool hasDevice() const;
    // Blocks until the device's opening is over, if it has begun; tells whether a device is open.
    bool WaitForDevice();

    // The mono samples of a kind's sound, from -1 to 1; the same every time.
    static std::vector<float> Synthesize(HapticKind kind);

private:
    struct Pending {
        HapticKind kind;
        std::chrono::steady_clock::time_point asked;
    };
    static constexpr std::size_t kMaximumPending = 16;

    static void Mix(void* self, unsigned char* stream, int length);

    void StartOpening();
    void OpenDevice();                 // on `_opener`, or at once inline
    void StartVoice(HapticKind kind);  // with the device locked, or before it plays
    void ReportOpening();

    std::shared_ptr<IHaptics> _next;
    std::array<std::vector<float>, kHapticKinds.size()> _sounds;
    SoundMixer _mixer;  // touched by the audio thread under the device lock
    bool _muted = false;
    const WorkerMode _mode;
    bool _openingBegun = false;  // opened, failed or opening: either way once

    mutable std::mutex _mutex;
    std::condition_variable _opened;
    unsigned int _device = 0;
    bool _opening = false;
    std::vector<Pending> _pending;
    std::optional<std::string> _notice;  // what the opening has to say, for the game's thread to log
    std::thread _opener;
};

}  // namespace engine
