#include "vehicles/CloneCarEntity.hpp"

#include "engine/scene/Scene.hpp"

#include <stdexcept>

namespace Pellworth {

CloneCarEntity::CloneCarEntity(const ctx& context)
    : _ctx(context), _delete(std::make_shared<Tamber::Reactive::ReactiveTrigger>()) {
    // The car last to join may have burnt away since; the convoy's tail is then the car to follow.
    engine::Ref<engine::Transform> ahead =
        _ctx.previousCar ? _ctx.previousCar->Value() : engine::Ref<engine::Transform>();
    if (!ahead) {
        const std::shared_ptr<CarList> cars = _ctx.cars ? _ctx.cars->Value() : nullptr;
        ahead = cars && !cars->empty() ? cars->back() : engine::Ref<engine::Transform>();
        if (_ctx.previousCar) {
            _ctx.previousCar->SetValue(ahead);
        }
    }
    const engine::Ref<engine::Transform> home = _ctx.home ? _ctx.home->Value() : engine::Ref<engine::Transform>();
    const engine::Quaternion rotation = ahead ? ahead->rotation() : engine::IdentityRotation();
    engine::Vector3 position{0.0f};
    if (_ctx.atHome && home) {
        position = home->position();
    } else if (ahead) {
        position = _ctx.atHome ? ahead->position() : ahead->position() - kSpawnDistance * ahead->forward();
    } else if (home) {
        position = home->position();
    }

    engine::GameObject& object = engine::Instantiate(*_ctx.view, position, rotation);
    _object = &object;
    _view = object.GetComponent<CloneCarView>();
    if (!_view) {
        engine::Destroy(object);
        throw std::logic_error("The follower car template " + _ctx.view->file() +
                               " has no CloneCarView on its root object.");
    }
    if (_ctx.atHome && home) {
        object.transform().SetParent(home.get(), true);
    }
    _view->SetMain(CloneCarView::Ctx{_ctx.previousCar, _ctx.speed, _ctx.nodes, _delete, _ctx.crash, _ctx.atHome});
    if (_ctx.cars && _ctx.cars->Value()) {
        _ctx.cars->Value()->emplace_back(&object.transform());
    }
    AddUnsafe(_delete->Subscribe([this] { Dispose(); }));
}

void CloneCarEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
