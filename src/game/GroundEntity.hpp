// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "framework/BaseDisposable.hpp"
#include "game/GroundView.hpp"

#include <memory>

namespace Pellworth {

// The level's drawing ground: instantiates the ground template and owns it for the level.
class GroundEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<const engine::Template> view;
        std::shared_ptr<AddCarEvent> AddCar;
        std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
    };

    explicit GroundEntity(const ctx& context);

protected:
    void OnDispose() override;

private:
    ctx _ctx;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<GroundView> _view;
};

}  // namespace Pellworth
