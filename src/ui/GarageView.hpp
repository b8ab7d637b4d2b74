// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "model/GarageCatalogue.hpp"
#include "model/GarageRecord.hpp"
#include "ui/MenuScreen.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace Pellworth {

// The garage: the chosen car turning on a plinth at the top, the coins to spend, and a card per
// car on sale below. A press on a card chooses an owned car, buys one the coins cover, or, when
// they do not, only shakes the card with a warning pulse.
class GarageView final : public MenuScreen {
public:
    struct ctx {
        std::shared_ptr<const GarageCatalogue> catalogue;
        std::shared_ptr<engine::ReactiveProperty<GarageRecord>> garage;
        std::shared_ptr<engine::ReactiveProperty<int>> coins;
        std::function<GarageRecord::Press(int)> press;
    };

    // How a card stands, as its colours and texts show it.
    enum class CardState { Chosen, Owned, Affordable, TooDear };

    void SetMain(const ctx& context);

    // The state card `item` shows now.
    CardState StateOf(int item) const;
    const engine::Ref<engine::GameObject>& showroom() const noexcept { return _showroom; }

    // MenuScreen's settings, and "balance" (the coin amount's Text), "grid" (the object whose
    // children are the item cards, `garageItem0`, `garageItem1`, ...), "showroom" (the template of
    // the turning car's stage) and "topBar" (the stage fills the screen between it and the grid).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnOpened() override;
    void OnClosed() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Card {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> face;
        engine::Ref<engine::Text> name;
        engine::Ref<engine::Text> state;
        engine::Ref<engine::Image> coin;
        engine::Ref<engine::Image> lock;
        engine::Ref<engine::Image> swatch;
        float shakeSince = -1.0f;  // the time of the last warning shake, or below 0
        float popSince = -1.0f;    // the time of the last choice or purchase
    };

    void FindCards();
    void Press(int item);
    void Refresh();
    void LayOut();
    void Animate();
    void PlaceShowroom();
    void HideTheLevelsOverlay();
    void ShowTheLevelsOverlay();

    ctx _ctx;
    engine::Ref<engine::Text> _balance;
    engine::Ref<engine::GameObject> _grid;
    engine::Ref<engine::RectTransform> _topBar;
    std::shared_ptr<const engine::Template> _showroomTemplate;
    engine::Ref<engine::GameObject> _showroom;
    engine::Ref<engine::GameObject> _turntable;
    std::vector<Card> _cards;
    std::vector<engine::Subscription> _subscriptions;
    engine::Subscription _showroomLook;  // while the stage stands
    // The level's HUD and labels, put away while the garage is open.
    std::vector<engine::Ref<engine::Component>> _silenced;
};

}  // namespace Pellworth
