// SPDX-License-Identifier: MIT
#pragma once

#include "engine/time/Coroutine.hpp"
#include "engine/time/Scheduler.hpp"

#include <cstdint>

namespace engine {

// `co_await NextFrame()`: resumes after Update of the next frame.
class NextFrame : public ScheduledWait {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> handle);
    void await_resume() const noexcept {}
};

// `co_await EndOfFrame()`: resumes at the end of this frame, before deferred destroys.
class EndOfFrame : public ScheduledWait {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> handle);
    void await_resume() const noexcept {}
};

// `co_await Delay(150)`: resumes after Update of the first frame at least that many milliseconds
// later (and never in the frame it began).
class Delay : public ScheduledWait {
public:
    explicit Delay(std::int64_t milliseconds) noexcept : _milliseconds(milliseconds) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle<> handle);
    void await_resume() const noexcept {}

private:
    std::int64_t _milliseconds;
};

}  // namespace engine
