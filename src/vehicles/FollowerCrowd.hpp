// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "vehicles/PathNode.hpp"
#include "vehicles/RouteTrack.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

class CloneCarView;

// What the followers of one level share: the route they drive (and how far along it each node
// lies), the pace the leader publishes, the car that joined last, and the leader's crash, which
// they hear together through one subscription. With thousands of cars, a handle to each of these
// per car and a subscription per car weighed more than a car's own behaviour. Cars that are
// burning away still hear the crash; cars that are gone are skipped.
class FollowerCrowd final {
public:
    using TransformProperty = engine::ReactiveProperty<engine::Ref<engine::Transform>>;
    using NodesProperty = engine::ReactiveProperty<std::shared_ptr<Sketchway::NodeList>>;

    struct Ctx {
        std::shared_ptr<TransformProperty> previousCar;
        std::shared_ptr<engine::ReactiveProperty<float>> speed;
        std::shared_ptr<NodesProperty> nodes;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> crash;
    };

    explicit FollowerCrowd(const Ctx& context);
    FollowerCrowd(const FollowerCrowd&) = delete;
    FollowerCrowd& operator=(const FollowerCrowd&) = delete;

    void Join(CloneCarView& follower);

    // The car that joined last, which the next one to join follows; may be empty.
    TransformProperty* previousCar() const noexcept { return _ctx.previousCar.get(); }
    float speed() const noexcept { return _ctx.speed ? _ctx.speed->Value() : 0.0f; }
    const Sketchway::NodeList* route() const noexcept {
        return _ctx.nodes && _ctx.nodes->Value() ? _ctx.nodes->Value().get() : nullptr;
    }

    // Where a car added behind `ahead` goes on a route that has nodes: `distance` of road behind it.
    RouteTrack::Placement PlaceBehind(const engine::Transform* ahead, float distance);
    // Notes how far along the road a car was put, so the car added behind it in the same moment
    // need not be found on the road again.
    void Placed(engine::Transform& car, float arc);

private:
    void Crash();
    float ArcOf(const engine::Transform* car) const;

    Ctx _ctx;
    std::vector<engine::Ref<CloneCarView>> _followers;
    engine::Subscription _crash;
    RouteTrack _track;
    engine::Ref<engine::Transform> _lastPlaced;
    engine::Vector3 _lastPlacedAt{0.0f};
    float _lastPlacedArc = 0.0f;
};

}  // namespace Pellworth
