// SPDX-License-Identifier: MIT
// A headless script comes from whoever runs the game with --script, so its reader must stop every
// wrong file with a ScriptError and hand the driver only steps it can play. This program reads
// arbitrary text as a script; a ScriptError is an expected outcome, while a crash, a leak,
// undefined behaviour, any other exception or a step the driver could not play is a fault.
#include "FuzzReport.hpp"
#include "engine/core/Math.hpp"
#include "model/GameState.hpp"
#include "run/HeadlessScript.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace {

using namespace Pellworth;

[[noreturn]] void Broken(std::size_t index, const std::string& promise, std::string_view text) {
    fuzz::FuzzReport::Broken(fmt::format("steps[{}]: the reader accepted {}", index, promise), text);
}

bool Finite(engine::Vector2 point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// What the reader promises the driver about each step it accepts; the driver relies on all of it
// (a finger at an infinite point, or a stroke that moves 0 units a frame, would never arrive).
void CheckStep(const ScriptStep& step, std::size_t index, std::string_view text) {
    std::visit(
        [&](const auto& read) {
            using Step = std::decay_t<decltype(read)>;
            if constexpr (std::is_same_v<Step, WaitStep>) {
                if (read.frames < 0) {
                    Broken(index, "a wait of fewer than 0 frames", text);
                }
            } else if constexpr (std::is_same_v<Step, TapStep>) {
                if (read.screen && !Finite(*read.screen)) {
                    Broken(index, "a tap at a point that is not finite", text);
                }
            } else if constexpr (std::is_same_v<Step, PressStep> || std::is_same_v<Step, MoveStep>) {
                if (!Finite(read.world)) {
                    Broken(index, "a finger at a point that is not finite", text);
                }
            } else if constexpr (std::is_same_v<Step, StrokeStep>) {
                if (read.world.empty()) {
                    Broken(index, "a stroke without points", text);
                }
                for (const engine::Vector2 point : read.world) {
                    if (!Finite(point)) {
                        Broken(index, "a stroke through a point that is not finite", text);
                    }
                }
                if (!(read.step > 0.0f) || !std::isfinite(read.step)) {
                    Broken(index, "a stroke step that is not a finite number above 0: " + std::to_string(read.step),
                           text);
                }
            } else if constexpr (std::is_same_v<Step, UntilStep>) {
                if (read.states.empty() || read.ReachedBy(GameState::NONE) || read.maxFrames < 0) {
                    Broken(index, "an until that waits for no state or for fewer than 0 frames", text);
                }
            } else if constexpr (std::is_same_v<Step, ClickStep>) {
                if (read.button.empty()) {
                    Broken(index, "a click on no button", text);
                }
            }
        },
        step);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Pellworth::fuzz::FuzzReport::Open("fuzz_script_reader");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HeadlessScript script;
    try {
        script = HeadlessScript::Parse(text, "fuzz.json");
    } catch (const ScriptError&) {
        return 0;
    }
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        CheckStep(script.steps[i], i, text);
    }
    return 0;
}
