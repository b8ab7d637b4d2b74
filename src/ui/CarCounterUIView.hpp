// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/GameState.hpp"
#include "model/ICarCountLabel.hpp"
#include "ui/LabelBump.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace Pellworth {

// The car count over the leader car: shows the number of cars from the moment it is bound and
// follows the car on the screen from the moment the convoy sets off; it bumps when the count changes.
class CarCounterUIView final : public engine::Component, public ICarCountLabel {
public:
    using ctx = ICarCountLabel::ctx;

    void SetMain(const ctx& context) override;

    const engine::Ref<engine::Text>& text() const noexcept { return tx; }
    engine::Vector2 labelOffset() const noexcept { return offset; }
    bool bumping() const noexcept { return _bump.running(); }

    // "tx" (the path of the label's Text), "offsetX", "offsetY".
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnDestroy() override;

private:
    engine::Task Positioning();
    void Allign();
    void Bump(int count);

    ctx _ctx;
    engine::Ref<engine::Text> tx;
    engine::Vector2 offset{0.0f, 1.0f};
    engine::Ref<engine::RectTransform> mCanvas;
    engine::Ref<engine::RectTransform> r;
    LabelBump _bump;
    std::optional<int> _shownCount;
    std::vector<engine::Subscription> _subscriptions;  // end with the label's object
};

}  // namespace Pellworth
