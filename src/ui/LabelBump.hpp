// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/Text.hpp"

namespace Pellworth {

// Makes a counter's text swell for a moment and settle back when its number changes. The owner
// runs Run() as its coroutine; a bump asked for while one runs starts over from the beginning
// instead of stacking, and the text always ends at its own size, even if the routine is cut off.
class LabelBump final {
public:
    // Begins a bump; returns whether the owner must start Run() for it.
    bool Begin(const engine::Ref<engine::Text>& text);
    engine::Task Run();

    bool running() const noexcept { return _running; }

private:
    engine::Ref<engine::Text> _text;
    float _baseSize = 0.0f;
    float _start = 0.0f;
    bool _running = false;
};

}  // namespace Pellworth
