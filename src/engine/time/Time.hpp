// SPDX-License-Identifier: MIT
#pragma once

#include "engine/time/Scheduler.hpp"

#include <cstdint>

namespace engine {

// Frame timing. In a window the frame time is measured (and clamped to 0.1 s); in headless runs
// and tests every frame is exactly 1/60 s, kept as 16,667 µs, so runs are frame-exact.
class Time {
public:
    static constexpr std::int64_t kHeadlessFrameMicroseconds = 16'667;
    static constexpr float kHeadlessDeltaTime = 1.0f / 60.0f;
    static constexpr float kMaximumDeltaTime = 0.1f;
    static constexpr float kFixedDeltaTime = 0.02f;

    Time();
    ~Time();
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // The clock of the running scene. There is exactly one while a scene exists.
    static Time& Current();
    static bool HasCurrent() noexcept;

    static float deltaTime() { return Current()._deltaTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float time() { return static_cast<float>(Current()._nowMicroseconds) / 1e6f; }
    static std::int64_t frameCount() { return Current()._frame; }
    static int targetFrameRate() { return Current()._targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { Current()._targetFrameRate = framesPerSecond; }

    // Starts the next frame: a headless frame, or one of the measured length.
    void AdvanceHeadlessFrame();
    void AdvanceFrame(std::int64_t measuredMicroseconds);

    std::int64_t nowMicroseconds() const noexcept { return _nowMicroseconds; }
    Scheduler& scheduler() noexcept { return _scheduler; }

private:
    void Advance(std::int64_t microseconds, float deltaTime);

    Scheduler _scheduler;
    Time* _previous = nullptr;
    std::int64_t _frame = 0;
    std::int64_t _nowMicroseconds = 0;
    float _deltaTime = kHeadlessDeltaTime;
    int _targetFrameRate = -1;
};

}  // namespace engine
