// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/CarList.hpp"
#include "vehicles/CloneCarView.hpp"
#include "vehicles/FollowerCrowd.hpp"
#include "vehicles/PathNode.hpp"

#include <memory>

namespace Pellworth {

// One follower car: spawns it in the home or on the route behind the convoy's last car, appends
// it to the convoy and owns it until the level ends or the car burns away.
class CloneCarEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<const engine::Template> view;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<CarList>>> cars;
        // The route, the pace and the last car to join, shared by the level's followers.
        std::shared_ptr<FollowerCrowd> crowd;
        std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> home;
        bool atHome = false;
    };

    explicit CloneCarEntity(const ctx& context);

    const engine::Ref<CloneCarView>& view() const noexcept { return _view; }
    engine::Ref<engine::GameObject> car() const noexcept {
        return _view ? engine::Ref<engine::GameObject>(&_view->gameObject()) : engine::Ref<engine::GameObject>();
    }

protected:
    void OnDispose() override;

private:
    // The ctx is only needed while the car is placed, so it is not kept: with thousands of
    // followers its shared handles would be most of what an entity weighs.
    // The car is the view's object: they go together.
    engine::Ref<CloneCarView> _view;
};

}  // namespace Pellworth
