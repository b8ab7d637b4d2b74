// SPDX-License-Identifier: MIT
#include "engine/time/Scheduler.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>

#include <exception>
#include <vector>

namespace engine {

Scheduler::~Scheduler() {
    DestroyCancelled();
    // The coroutines belong to their tasks; they simply never resume once the frame loop is gone.
    for (auto& [ticket, entry] : _waits) {
        entry.wait->_scheduler = nullptr;
    }
}

bool Scheduler::DestroyWhenSuspended(CoroutineHandle<> handle) {
    if (_resumeDepth == 0) {
        return false;
    }
    _cancelled.push_back(handle);
    return true;
}

void Scheduler::DestroyCancelled() noexcept {
    // Freeing a frame may cancel further routines; those are freed at once, nothing runs now.
    while (!_cancelled.empty()) {
        const std::vector<CoroutineHandle<>> cancelled = std::move(_cancelled);
        _cancelled.clear();
        for (CoroutineHandle<> handle : cancelled) {
            handle.destroy();
        }
    }
}

void Scheduler::BeginFrame(std::int64_t frame, std::int64_t nowMicroseconds) noexcept {
    _frame = frame;
    _now = nowMicroseconds;
}

std::uint64_t Scheduler::Add(Kind kind, std::int64_t delayMicroseconds, CoroutineHandle<> handle, ScheduledWait& wait) {
    const std::uint64_t ticket = _nextTicket++;
    _waits.emplace(ticket, Entry{kind, _frame, _now + delayMicroseconds, handle, &wait});
    return ticket;
}

void Scheduler::Remove(std::uint64_t ticket) noexcept { _waits.erase(ticket); }

template <class IsDue>
void Scheduler::ResumeWhere(IsDue isDue) {
    // Waits made while this pass runs belong to a later pass.
    std::vector<std::uint64_t> due;
    for (const auto& [ticket, entry] : _waits) {
        if (isDue(entry)) {
            due.push_back(ticket);
        }
    }
    for (const std::uint64_t ticket : due) {
        const auto found = _waits.find(ticket);
        if (found == _waits.end()) {
            continue;  // cancelled by a coroutine resumed earlier in this pass
        }
        CoroutineHandle<> handle = found->second.handle;
        found->second.wait->_scheduler = nullptr;
        _waits.erase(found);
        // Coroutines keep their failures in their task, so resuming never throws here.
        ++_resumeDepth;
        handle.resume();
        --_resumeDepth;
        DestroyCancelled();
    }
}

void Scheduler::ResumeDueWaits() {
    const std::int64_t frame = _frame;
    const std::int64_t now = _now;
    ResumeWhere([frame, now](const Entry& entry) {
        if (entry.frame >= frame) {
            return false;  // every wait lasts at least until the next frame
        }
        return entry.kind == Kind::NextFrame || (entry.kind == Kind::Delay && now >= entry.wakeMicroseconds);
    });
}

void Scheduler::ResumeEndOfFrameWaits() {
    ResumeWhere([](const Entry& entry) { return entry.kind == Kind::EndOfFrame; });
}

ScheduledWait::~ScheduledWait() {
    if (_scheduler) {
        _scheduler->Remove(_ticket);
    }
}

void ScheduledWait::Schedule(Scheduler& scheduler, Scheduler::Kind kind, std::int64_t delayMicroseconds,
                             CoroutineHandle<> handle) {
    _scheduler = &scheduler;
    _ticket = scheduler.Add(kind, delayMicroseconds, handle, *this);
}

}  // namespace engine
