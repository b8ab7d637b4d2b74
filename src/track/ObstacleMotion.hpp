// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/Component.hpp"
#include "model/LevelContainer.hpp"

#include <memory>

namespace Pellworth {

// Takes a moving obstacle to and fro by level time: the seconds since its level was built, added
// up frame by frame, so that a headless run meets it at the same place frame for frame. It keeps
// the height the track gives obstacles and the rotation its record gives it.
class ObstacleMotion final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<const ObstacleObj> obstacle;
        float height = 0.0f;
    };

    void SetMain(const ctx& context);

    // Seconds of level time the obstacle has gone through.
    double levelTime() const noexcept { return _levelTime; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Place();

    ctx _ctx;
    double _levelTime = 0.0;
};

}  // namespace Pellworth
