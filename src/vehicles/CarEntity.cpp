// SPDX-License-Identifier: MIT
#include "vehicles/CarEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "model/ICarCountLabel.hpp"

#include <stdexcept>

namespace Pellworth {

// Spawns the leader car and, if a template is given, its counter label, then ties both to the
// level's shared values. The car must pass the CarView check before it enters the shared car list
// or `previousCar`. View and label share one `finished` trigger, created here. OnDispose destroys
// both objects.
CarEntity::CarEntity(const ctx& context)
    : _ctx(context), finished(std::make_shared<Tamber::Reactive::ReactiveTrigger>()) {
    // A missing home property and an empty home lead to the same result: the car spawns at the
    // origin without a parent.
    const engine::Ref<engine::Transform> home = _ctx.home ? _ctx.home->Value() : engine::Ref<engine::Transform>();
    const engine::Vector3 position = home ? home->position() : engine::Vector3(0.0f);
    // `inverce` turns the car half a circle about the vertical axis.
    const engine::Quaternion rotation = _ctx.inverce ? engine::Euler(0.0f, 180.0f, 0.0f) : engine::IdentityRotation();

    engine::GameObject& object = engine::Instantiate(*_ctx.view, position, rotation);
    _object = &object;
    _view = object.GetComponent<CarView>();
    if (!_view) {
        // A constructor that throws never gets its own destructor run, so the spawned car must be
        // destroyed here. Nothing shared has been touched yet.
        engine::Destroy(object);
        throw std::logic_error("The leader car template " + _ctx.view->file() + " has no CarView on its root object.");
    }
    if (home) {
        object.transform().SetParent(home.get(), true);
    }
    _view->SetMain(CarView::ctx{.gameState = _ctx.gameState,
                                .AddCar = _ctx.AddCar,
                                .startMoving = _ctx.startMoving,
                                .speed = _ctx.speed,
                                .nodes = _ctx.nodes,
                                .finished = finished,
                                .crash = _ctx.crash,
                                ._drowing = _ctx._drowing});

    if (_ctx.cars && _ctx.cars->Value()) {
        // The list is changed in place through its shared pointer. The car goes to the back, so it
        // is the head only if the list was empty.
        _ctx.cars->Value()->emplace_back(&object.transform());
    }
    if (_ctx.previousCar) {
        _ctx.previousCar->SetValue(engine::Ref<engine::Transform>(&object.transform()));
    }
    if (_ctx.counterUIView) {
        // The label is placed under the canvas, not under the car, which is why OnDispose has to
        // destroy it separately.
        engine::GameObject& label = engine::Instantiate(*_ctx.counterUIView, engine::Vector3(0.0f),
                                                        engine::IdentityRotation(), _ctx.canvas.get());
        _counterUIObject = &label;
        if (auto* counter = label.GetComponent<ICarCountLabel>()) {
            counter->SetMain(ICarCountLabel::ctx{.gameState = _ctx.gameState,
                                                 .mainCar = engine::Ref<engine::Transform>(&object.transform()),
                                                 .carsCount = _ctx.carsCount,
                                                 .startMoving = _ctx.startMoving,
                                                 .finished = finished,
                                                 .canvas = _ctx.canvas});
        }
    }
}

void CarEntity::OnDispose() {
    engine::Destroy(_object);
    engine::Destroy(_counterUIObject);
}

}  // namespace Pellworth
