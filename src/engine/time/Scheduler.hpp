// SPDX-License-Identifier: MIT
#pragma once

#include "engine/time/Coroutine.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class ScheduledWait;

// Resumes waiting coroutines at their place in the frame: next-frame waits and finished delays
// after Update, end-of-frame waits before deferred destroys. Time is kept in whole microseconds so
// that rounding never moves a wake-up by a frame. A wait that is destroyed (its coroutine cancelled)
// leaves the schedule at once.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Called by the frame before anything runs: the frame number and its time.
    void BeginFrame(std::int64_t frame, std::int64_t nowMicroseconds) noexcept;

    // Frame step: next-frame waits made in an earlier frame, and delays that have run out.
    void ResumeDueWaits();
    // Frame step: end-of-frame waits made before this call.
    void ResumeEndOfFrameWaits();

    std::size_t pendingCount() const noexcept { return _waits.size(); }

    // A routine may cancel itself while it runs (it deactivates its own object, or disposes the
    // presenter that keeps it). Its frame cannot be freed under its feet, so while a resumed routine
    // runs, cancelled frames are freed as soon as it has suspended again. False when nothing runs
    // and the caller may free the frame at once.
    bool DestroyWhenSuspended(CoroutineHandle<> handle);

    enum class Kind { NextFrame, Delay, EndOfFrame };

private:
    friend class ScheduledWait;

    struct Entry {
        Kind kind;
        std::int64_t frame;
        std::int64_t wakeMicroseconds;
        CoroutineHandle<> handle;
        ScheduledWait* wait;
    };

    std::uint64_t Add(Kind kind, std::int64_t delayMicroseconds, CoroutineHandle<> handle, ScheduledWait& wait);
    void Remove(std::uint64_t ticket) noexcept;
    template <class IsDue>
    void ResumeWhere(IsDue isDue);
    void DestroyCancelled() noexcept;

    std::map<std::uint64_t, Entry> _waits;  // ordered by ticket: waits resume in the order they began
    std::vector<CoroutineHandle<>> _cancelled;
    int _resumeDepth = 0;
    std::uint64_t _nextTicket = 1;
    std::int64_t _frame = 0;
    std::int64_t _now = 0;
};

// One pending wait, living inside the waiting coroutine's frame; unlinks itself when destroyed.
class ScheduledWait {
public:
    ScheduledWait() = default;
    ScheduledWait(const ScheduledWait&) = delete;
    ScheduledWait& operator=(const ScheduledWait&) = delete;
    ~ScheduledWait();

protected:
    void Schedule(Scheduler& scheduler, Scheduler::Kind kind, std::int64_t delayMicroseconds, CoroutineHandle<> handle);

private:
    friend class Scheduler;
    Scheduler* _scheduler = nullptr;
    std::uint64_t _ticket = 0;
};

}  // namespace engine
