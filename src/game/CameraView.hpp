#pragma once

#include "app/GameState.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/scene/Component.hpp"

#include <memory>

namespace Pellworth {

// The level camera's view. How the camera frames the level is set on its template.
class CameraView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
    };

    void SetMain(const ctx& context);

private:
    ctx _ctx;
};

}  // namespace Pellworth
