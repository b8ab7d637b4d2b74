// SPDX-License-Identifier: MIT
#include "vehicles/ChosenCar.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/scene/Scene.hpp"

#include <utility>

namespace Pellworth {

// Holds one choice per scene and passes it on: Choose stores the item before publishing it, so a
// listener that reads item() already gets the new one.
ChosenCar& ChosenCar::Of(engine::Scene& scene) { return scene.System<ChosenCar>(); }

void ChosenCar::Choose(GarageItem item) {
    _item = std::move(item);
    _changed.OnNext(_item);
}

engine::Subscription ChosenCar::Subscribe(std::function<void(const GarageItem&)> changed) {
    return _changed.Subscribe(std::move(changed));
}

void ChosenCar::Dress(engine::GameObject& body, const GarageItem& item, const bool leader) {
    auto* look = body.GetComponent<engine::MeshRenderer>();
    if (look == nullptr) {
        return;
    }
    // An item whose body names no known mesh keeps the current shape but is still painted.
    if (auto mesh = engine::ProceduralMeshes::Find(item.body)) {
        look->SetMesh(std::move(mesh));
    }
    // Edits a copy of the current material, so everything but the colour carries over.
    engine::Material paint = look->material();
    paint.color = leader ? item.paint : item.followerPaint;
    look->SetMaterial(paint);
}

}  // namespace Pellworth
