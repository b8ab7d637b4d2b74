// SPDX-License-Identifier: MIT
#include "engine/time/Time.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Keeps the living clocks as a linked stack: constructing one puts it on top, and the static
// readers answer from the top one. Both frame calls go through Advance, which moves the clock's
// own values on before it tells the scheduler.
Time* gCurrentTime = nullptr;
}

Time::Time() : _previous(gCurrentTime) { gCurrentTime = this; }

Time::~Time() {
    // Clocks end with their scenes, in any order: unlink this one wherever it is.
    if (gCurrentTime == this) {
        gCurrentTime = _previous;
    }
    // With C over B over A, destroying B makes C point to A, so that C's own end later restores A
    // and not a destroyed clock.
    for (Time* later = gCurrentTime; later; later = later->_previous) {
        if (later->_previous == this) {
            later->_previous = _previous;
            break;
        }
    }
}

Time& Time::Current() {
    if (!gCurrentTime) {
        throw std::logic_error("There is no running scene, so there is no frame clock.");
    }
    return *gCurrentTime;
}

bool Time::HasCurrent() noexcept { return gCurrentTime != nullptr; }

void Time::AdvanceHeadlessFrame() { Advance(kHeadlessFrameMicroseconds, kHeadlessDeltaTime); }

void Time::AdvanceFrame(std::int64_t measuredMicroseconds) {
    // A negative measurement counts as 0, and 250,000 µs is cut to 100,000, a delta of 0.1 s.
    const std::int64_t clamped =
        std::clamp<std::int64_t>(measuredMicroseconds, 0, static_cast<std::int64_t>(kMaximumDeltaTime * 1e6f));
    Advance(clamped, static_cast<float>(clamped) / 1e6f);
}

void Time::Advance(std::int64_t microseconds, float deltaTime) {
    ++_frame;
    _nowMicroseconds += microseconds;
    _deltaTime = deltaTime;
    // Comes last, so that whatever reads the clock from here on sees the new frame's values.
    _scheduler.BeginFrame(_frame, _nowMicroseconds);
}

}  // namespace engine
