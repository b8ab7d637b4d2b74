// SPDX-License-Identifier: MIT
#include "track/ObstacleMotion.hpp"

#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"

namespace Pellworth {

// Works out the position afresh from the summed time each frame instead of stepping from the last
// one, so placement errors do not build up. SetMain places the obstacle at time zero without
// waiting for an Update.
void ObstacleMotion::SetMain(const ctx& context) {
    _ctx = context;
    _levelTime = 0.0;
    Place();
}

void ObstacleMotion::Update() {
    if (!_ctx.obstacle) {
        return;
    }
    _levelTime += static_cast<double>(engine::Time::deltaTime());
    Place();
}

void ObstacleMotion::Place() {
    if (!_ctx.obstacle) {
        return;
    }
    engine::Vector3 place = _ctx.obstacle->PositionAt(static_cast<float>(_levelTime));
    place.y = _ctx.height;
    transform().SetPosition(place);
}

void ObstacleMotion::OnDestroy() { _ctx = {}; }

}  // namespace Pellworth
