// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "model/GameState.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// The row of buttons on a level's start screen that open the screens over it: `map`, `garage`
// and `settings`. The row shows while the level waits for its first tap and no screen is open.
class StartMenuView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<engine::IReadOnlyReactiveProperty<GameState>> gameState;
    };

    void SetMain(const ctx& context);

    const engine::Ref<engine::GameObject>& rowWidget() const noexcept { return _row; }

    // "row" (the object holding the buttons) and the buttons "map", "garage" and "settings", each
    // opening the screen of its own name.
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowRow();

    ctx _ctx;
    engine::Ref<engine::GameObject> _row;
    std::vector<engine::Ref<engine::Button>> _buttons;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace Pellworth
