#pragma once

#include "app/GameState.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "framework/BaseDisposable.hpp"
#include "game/CameraPm.hpp"
#include "game/CameraView.hpp"

#include <memory>

namespace Pellworth {

// The level's camera: instantiates the camera template and owns it for the level.
class CameraEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<const engine::Template> view;
    };

    explicit CameraEntity(const ctx& context);

protected:
    void OnDispose() override;

private:
    ctx _ctx;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<CameraView> _view;
    std::shared_ptr<CameraPm> _pm;
};

}  // namespace Pellworth
