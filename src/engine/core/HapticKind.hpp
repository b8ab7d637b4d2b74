#pragma once

#include <string_view>

namespace engine {

// The short feedback pulses a phone can give; each also has a sound on the desktop.
enum class HapticKind { LightImpact, HeavyImpact, Success, Failure };

// "light_impact", "heavy_impact", "success", "failure".
std::string_view HapticKindName(HapticKind kind) noexcept;

}  // namespace engine
