#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "vehicles/CarObject.hpp"

#include <vector>

namespace Sketchway {

// The level's drawing surface: keeps the cars that draw on it and the pointer marker.
class Ground final : public engine::Component {
public:
    void Deserialize(engine::SettingsReader& settings) override;

    // Registers a leader car with the surface.
    void AddCar(const engine::Ref<CarObject>& car);

    const engine::Ref<engine::GameObject>& pointerMarker() const noexcept { return gizmo; }
    const std::vector<engine::Ref<CarObject>>& cars() const noexcept { return carObjects; }

private:
    std::vector<engine::Ref<CarObject>> carObjects;
    bool syncMode = false;
    bool gizmoEnable = true;
    engine::Ref<engine::GameObject> gizmo;
};

}  // namespace Sketchway
