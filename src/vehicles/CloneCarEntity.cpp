// SPDX-License-Identifier: MIT
#include "vehicles/CloneCarEntity.hpp"

#include "engine/scene/Scene.hpp"

#include <stdexcept>

namespace Pellworth {

namespace {
const std::shared_ptr<CarList> kNoCars;
}  // namespace

CloneCarEntity::CloneCarEntity(const ctx& context) {
    // The car last to join may have burnt away since; the convoy's tail is then the car to follow.
    FollowerCrowd::TransformProperty* lastToJoin = context.crowd ? context.crowd->previousCar() : nullptr;
    engine::Ref<engine::Transform> ahead = lastToJoin ? lastToJoin->Value() : engine::Ref<engine::Transform>();
    if (!ahead) {
        const std::shared_ptr<CarList>& cars = context.cars ? context.cars->Value() : kNoCars;
        ahead = cars && !cars->empty() ? cars->back() : engine::Ref<engine::Transform>();
        if (lastToJoin) {
            lastToJoin->SetValue(ahead);
        }
    }
    const engine::Ref<engine::Transform> home = context.home ? context.home->Value() : engine::Ref<engine::Transform>();
    const engine::Quaternion rotation = ahead ? ahead->rotation() : engine::IdentityRotation();
    engine::Vector3 position{0.0f};
    if (context.atHome && home) {
        position = home->position();
    } else if (ahead) {
        // The view puts an added car on the route; before there is one it waits behind the car ahead.
        position =
            context.atHome ? ahead->position() : ahead->position() - CloneCarView::kSpawnDistance * ahead->forward();
    } else if (home) {
        position = home->position();
    }

    engine::GameObject& object = engine::Instantiate(*context.view, position, rotation);
    _view = object.GetComponent<CloneCarView>();
    if (!_view) {
        engine::Destroy(object);
        throw std::logic_error("The follower car template " + context.view->file() +
                               " has no CloneCarView on its root object.");
    }
    if (context.atHome && home) {
        object.transform().SetParent(home.get(), true);
    }
    // A plain pointer back, not a trigger and a subscription: thousands of cars each had both.
    _view->SetMain(CloneCarView::Ctx{.Crowd = context.crowd, .Owner = this, .Athome = context.atHome});
    if (context.crowd) {
        context.crowd->Join(*_view);
    }
    if (context.cars && context.cars->Value()) {
        context.cars->Value()->emplace_back(&object.transform());
    }
}

void CloneCarEntity::OnDispose() {
    if (_view) {
        // The back pointer goes first, so a burn still waiting out its delay cannot dispose this
        // entity again.
        _view->ForgetOwner();
        engine::Destroy(_view->gameObject());
    }
}

}  // namespace Pellworth
