// SPDX-License-Identifier: MIT
#include "engine/core/HapticKind.hpp"

namespace engine {

// Maps each haptic kind to a fixed string literal, so the returned view stays valid for the whole
// run.
std::string_view HapticKindName(HapticKind kind) noexcept {
    switch (kind) {
        case HapticKind::LightImpact:
            return "light_impact";
        case HapticKind::HeavyImpact:
            return "heavy_impact";
        case HapticKind::Success:
            return "success";
        case HapticKind::Failure:
            return "failure";
        case HapticKind::MediumImpact:
            return "medium_impact";
        case HapticKind::Warning:
            return "warning";
        case HapticKind::SoftImpact:
            return "soft_impact";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

}  // namespace engine
