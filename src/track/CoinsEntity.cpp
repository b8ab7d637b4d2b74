// SPDX-License-Identifier: MIT
#include "track/CoinsEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "track/InstantiateView.hpp"

namespace Pellworth {

// Builds one coin and joins its two halves through a shared trigger: the view notifies it on a
// touch, and the presenter, subscribed to it, pays the player.
CoinsEntity::CoinsEntity(const ctx& context) : _ctx(context) {
    entered = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    CoinsView& view = InstantiateView<CoinsView>(_ctx.view, _ctx.position, engine::IdentityRotation(), "CoinsView");
    _view = &view;
    _object = &view.gameObject();
    _pm = AddUnsafe(
        std::make_shared<CoinsPm>(CoinsPm::ctx{.entered = entered, .shopCurrencyAmount = _ctx.shopCurrencyAmount}));
    // Handed over last: the presenter has already subscribed, so no touch goes unpaid.
    view.SetMain(CoinsView::ctx{.Entered = entered, .coinCounter = _ctx.coinCounter});
}

void CoinsEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
