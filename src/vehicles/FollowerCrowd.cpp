// SPDX-License-Identifier: MIT
#include "vehicles/FollowerCrowd.hpp"

#include "engine/scene/GameObject.hpp"
#include "model/IIndexer.hpp"
#include "vehicles/CloneCarView.hpp"

#include <algorithm>

namespace Pellworth {

FollowerCrowd::FollowerCrowd(const Ctx& context) : _ctx(context) {
    if (_ctx.crash) {
        _crash = _ctx.crash->Subscribe([this] { Crash(); });
    }
}

void FollowerCrowd::Join(CloneCarView& follower) { _followers.emplace_back(&follower); }

RouteTrack::Placement FollowerCrowd::PlaceBehind(const engine::Transform* ahead, float distance) {
    const Sketchway::NodeList* nodes = route();
    if (!nodes) {
        return {};
    }
    _track.Follow(*nodes);
    return _track.At(*nodes, ArcOf(ahead) - distance, ahead ? ahead->forward() : engine::kForward);
}

void FollowerCrowd::Placed(engine::Transform& car, float arc) {
    _lastPlaced = engine::Ref<engine::Transform>(&car);
    _lastPlacedAt = car.position();
    _lastPlacedArc = arc;
}

float FollowerCrowd::ArcOf(const engine::Transform* car) const {
    const Sketchway::NodeList* nodes = route();
    if (!car || !nodes) {
        return 0.0f;
    }
    // The car put on the road last has not moved since: its place is known.
    if (_lastPlaced.get() == car && car->position() == _lastPlacedAt) {
        return _lastPlacedArc;
    }
    const IIndexer* indexer = car->gameObject().GetComponent<IIndexer>();
    const int next = indexer ? indexer->GetIndex() : 0;
    // A car not yet on its way (the leader before it sets off, a car waiting in the home) stands at
    // the road's start. One on its way has taken the node it heads for: the index is one past it.
    if (next <= 0) {
        return 0.0f;
    }
    return _track.ArcNear(*nodes, car->position(), next - 1);
}

void FollowerCrowd::Crash() {
    // In the order the cars joined, as each car's own subscription was called before.
    std::erase_if(_followers, [](const engine::Ref<CloneCarView>& follower) { return !follower; });
    for (const engine::Ref<CloneCarView>& follower : _followers) {
        follower->CrashReaction();
    }
}

}  // namespace Pellworth
