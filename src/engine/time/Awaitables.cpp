// SPDX-License-Identifier: MIT
#include "engine/time/Awaitables.hpp"

#include "engine/time/Time.hpp"

#include <algorithm>

namespace engine {

// Queues the suspended coroutine with the current Time's scheduler, which resumes it at the frame
// step chosen by its Kind.
void NextFrame::await_suspend(CoroutineHandle<> handle) {
    Schedule(Time::Current().scheduler(), Scheduler::Kind::NextFrame, 0, handle);
}

void EndOfFrame::await_suspend(CoroutineHandle<> handle) {
    Schedule(Time::Current().scheduler(), Scheduler::Kind::EndOfFrame, 0, handle);
}

void Delay::await_suspend(CoroutineHandle<> handle) {
    // Delay(150) waits 150000 microseconds; a negative count becomes 0.
    Schedule(Time::Current().scheduler(), Scheduler::Kind::Delay, std::max<std::int64_t>(_milliseconds, 0) * 1000,
             handle);
}

}  // namespace engine
