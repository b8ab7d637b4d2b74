// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace engine {

// The short feedback pulses a phone can give; each also has a sound on the desktop. Medium,
// warning and soft stand for something gained, something lost and a small pickup.
enum class HapticKind { LightImpact, HeavyImpact, Success, Failure, MediumImpact, Warning, SoftImpact };

inline constexpr std::array kHapticKinds{HapticKind::LightImpact, HapticKind::HeavyImpact,  HapticKind::Success,
                                         HapticKind::Failure,     HapticKind::MediumImpact, HapticKind::Warning,
                                         HapticKind::SoftImpact};

// "light_impact", "heavy_impact", "success", "failure", "medium_impact", "warning", "soft_impact".
std::string_view HapticKindName(HapticKind kind) noexcept;

}  // namespace engine
