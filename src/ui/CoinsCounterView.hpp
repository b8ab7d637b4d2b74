// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Text.hpp"
#include "ui/LabelBump.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace Pellworth {

// The coin amount in the heads-up display, on a background that lays itself out around the text;
// it bumps when a coin is taken.
class CoinsCounterView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
    };

    // Shows the current amount at once and every change after it.
    void SetMain(const ctx& context);
    void Change(int x);

    const engine::Ref<engine::Text>& text() const noexcept { return tx; }
    const engine::Ref<engine::HorizontalLayoutGroup>& background() const noexcept { return _back; }
    bool bumping() const noexcept { return _bump.running(); }

    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnDestroy() override;

private:
    // Nudges the background's inset for the rest of the frame, so it lays the new text out.
    engine::Task Rest();

    ctx _ctx;
    engine::Ref<engine::Text> tx;
    engine::Ref<engine::HorizontalLayoutGroup> _back;
    LabelBump _bump;
    std::optional<int> _shown;
    std::vector<engine::Subscription> _subscriptions;  // end with the counter's object
};

}  // namespace Pellworth
