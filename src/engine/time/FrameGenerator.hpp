// SPDX-License-Identifier: MIT
#pragma once

#include "engine/time/Coroutine.hpp"

#include <exception>
#include <utility>

namespace engine {

// What a FrameGenerator's body yields: "a frame is due here". It carries nothing.
struct FrameDue {};

// A coroutine that plays something one frame at a time for whoever pulls it: `co_yield FrameDue{}`
// wherever the body needs a frame, and the puller runs the body up to there with Next. Nothing runs
// until the first Next, and nothing but Next resumes it, so a host that is called once a frame (a
// browser) and a loop that pulls until the end see the same steps in the same order. The generator
// owns the coroutine: destroying it unfinished ends the body where it waits and releases its locals.
// A generator inside another is pulled by hand: `for (auto inner = Body(); inner.Next();) co_yield
// FrameDue{};`.
class [[nodiscard]] FrameGenerator {
public:
    struct promise_type;
    using Handle = CoroutineHandle<promise_type>;

    FrameGenerator() = default;
    FrameGenerator(FrameGenerator&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    FrameGenerator& operator=(FrameGenerator&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    FrameGenerator(const FrameGenerator&) = delete;
    FrameGenerator& operator=(const FrameGenerator&) = delete;
    ~FrameGenerator() { Destroy(); }

    // Runs the body up to its next yield: true there, false once it has returned (and for an empty
    // generator). A failure of the body is rethrown here once; the generator is finished after it.
    bool Next();

private:
    explicit FrameGenerator(Handle handle) noexcept : _handle(handle) {}

    void Destroy() noexcept {
        if (_handle) {
            Handle handle = std::exchange(_handle, nullptr);  // not const: older libraries destroy only a mutable one
            handle.destroy();
        }
    }

    Handle _handle = nullptr;
};

struct FrameGenerator::promise_type {
    // Every suspension of the body waits for the puller; the last one keeps the frame, so the
    // generator can tell that the body has ended and destroy it.
    struct Wait {
        bool await_ready() const noexcept { return false; }
        void await_suspend(CoroutineHandle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    std::exception_ptr error;

    FrameGenerator get_return_object() noexcept { return FrameGenerator(Handle::from_promise(*this)); }
    Wait initial_suspend() const noexcept { return {}; }
    Wait yield_value(FrameDue) const noexcept { return {}; }
    Wait final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

inline bool FrameGenerator::Next() {
    if (!_handle || _handle.done()) {
        return false;
    }
    _handle.resume();
    if (!_handle.done()) {
        return true;
    }
    if (std::exception_ptr error = std::exchange(_handle.promise().error, nullptr)) {
        std::rethrow_exception(error);
    }
    return false;
}

}  // namespace engine
