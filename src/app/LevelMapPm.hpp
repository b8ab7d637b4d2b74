// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "model/LevelMapRecord.hpp"

#include <memory>

namespace Pellworth {

// Keeps the furthest level reached: read once the progress is loaded, raised and saved whenever a
// level with a higher index is loaded, and handed to the map as a property.
class LevelMapPm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<engine::ReactiveProperty<int>> _levelIndex;
    };

    explicit LevelMapPm(const ctx& context);

    // 0-based index of the furthest level reached.
    const std::shared_ptr<engine::ReactiveProperty<int>>& furthest() const noexcept { return _furthest; }

private:
    ctx _ctx;
    LevelMapRecord _record;
    std::shared_ptr<engine::ReactiveProperty<int>> _furthest = std::make_shared<engine::ReactiveProperty<int>>();
};

}  // namespace Pellworth
