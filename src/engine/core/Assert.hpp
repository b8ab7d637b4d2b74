// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace engine {

// Says which engine rule broke and stops the process: only for what cannot happen unless the engine
// itself is wrong. Game errors go through the scene's error boundary instead.
[[noreturn]] void AssertionFailed(std::string_view condition, std::string_view message, std::string_view file,
                                  int line) noexcept;

}  // namespace engine

// Stops debug and sanitizer builds at the broken rule; a release build compiles it away, so the
// code right after it must still take the safe path:
//     ENGINE_ASSERT(!_stepping, "Physics::Step called from a trigger callback");
//     if (_stepping) return;
#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message) static_cast<void>(0)
#else
#define ENGINE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertionFailed(#condition, (message), __FILE__, __LINE__))
#endif
