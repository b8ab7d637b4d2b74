// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IHaptics.hpp"

#include <functional>
#include <vector>

namespace engine {

// Haptics for headless runs and tests: keeps every pulse in order and tells an optional listener.
class RecordingHaptics final : public IHaptics {
public:
    void Play(HapticKind kind) override;

    const std::vector<HapticKind>& played() const noexcept { return _played; }
    void SetListener(std::function<void(HapticKind)> listener) { _listener = std::move(listener); }

private:
    std::vector<HapticKind> _played;
    std::function<void(HapticKind)> _listener;
};

}  // namespace engine
