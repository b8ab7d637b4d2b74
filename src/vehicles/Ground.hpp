// SPDX-License-Identifier: MIT
#pragma once

#include "camera/CameraOrbit.hpp"
#include "engine/core/Ray.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "vehicles/CarObject.hpp"

#include <vector>

namespace Sketchway {

// The level's drawing surface: keeps the cars that draw on it, lets one of them draw at a time,
// moves the pointer marker to the point under the finger and sends ready cars on their way.
class Ground final : public engine::Component {
public:
    void Deserialize(engine::SettingsReader& settings) override;

    // Registers a leader car with the surface.
    void AddCar(const engine::Ref<CarObject>& car);

    // The ray against the ground's own collider only; nothing else can block it.
    bool isRayHit(const engine::Ray& ray, engine::RaycastHit& hit);

    const engine::Ref<engine::GameObject>& pointerMarker() const noexcept { return gizmo; }
    const std::vector<engine::Ref<CarObject>>& cars() const noexcept { return carObjects; }

    // The drawing lock: held by the car that is drawing.
    bool isLock = false;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void init();
    void init_cameraOrbit();
    void updateCarState();
    void changeStateInAsyncMode();
    void changeStateInSyncMode();
    void updateMousePosition();
    void setCameraOrbit_enable(bool enable);

    std::vector<engine::Ref<CarObject>> carObjects;
    bool syncMode = false;
    bool gizmoEnable = true;
    engine::Ref<engine::GameObject> gizmo;
    float deltaTime = 0.0f;
    engine::Ref<SceneManagement::CameraOrbit> cameraOrbit;
    bool lastCameraOrbitEnable = false;
    engine::Ref<engine::BoxCollider> _collider;
};

}  // namespace Sketchway
