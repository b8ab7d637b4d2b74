// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "game/CameraPm.hpp"
#include "game/CameraView.hpp"
#include "game/GroundView.hpp"
#include "model/CarList.hpp"
#include "model/GameState.hpp"
#include "model/Level.hpp"

#include <functional>
#include <memory>

namespace Pellworth {

// The level's camera: instantiates the camera template and owns it for the level.
class CameraEntity final : public Tamber::Framework::BaseDisposable {
public:
    // The entity itself uses only the template; the rest is handed on to CameraView::SetMain.
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        // Must not be null: the constructor dereferences it unchecked, and the object made from it
        // must carry a CameraView.
        std::shared_ptr<const engine::Template> view;
        std::shared_ptr<const Pellworth::Level> Level;
        std::shared_ptr<AddCarEvent> AddCar;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> crash;
        // Asked again whenever the view needs the cars, and may return null.
        std::function<const CarList*()> convoy;
    };

    explicit CameraEntity(const ctx& context);

    const engine::Ref<CameraView>& view() const noexcept { return _view; }

protected:
    // Gives the view an empty ctx first, which drops its subscriptions and, with no Level, makes
    // its per-frame work return early; then destroys the object.
    void OnDispose() override;

private:
    ctx _ctx;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<CameraView> _view;
    std::shared_ptr<CameraPm> _pm;
};

}  // namespace Pellworth
