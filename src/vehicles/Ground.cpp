// SPDX-License-Identifier: MIT
#include "vehicles/Ground.hpp"

#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"

#include <algorithm>

namespace Sketchway {

// Each frame releases waiting cars, puts the marker where the pointer's ray lands, then switches
// the orbit camera to the opposite of the drawing lock. Start prepares the collider, marker and
// camera these steps use, while AddCar links a car and the surface in both directions. Cars and
// the surface meet through shared state: currentState on the car, isLock on the surface.
void Ground::Deserialize(engine::SettingsReader& settings) {
    settings.Read("syncMode", syncMode);
    settings.Read("gizmoEnable", gizmoEnable);
    settings.Read("gizmo", gizmo);
}

// An empty reference is ignored. The step is read here as well as in init, so a car added before
// Start still gets a valid one.
void Ground::AddCar(const engine::Ref<CarObject>& car) {
    if (!car) {
        return;
    }
    deltaTime = engine::Time::fixedDeltaTime();
    carObjects.push_back(car);
    car->canvas = engine::Ref<Ground>(this);
    car->deltaTime = deltaTime;
}

bool Ground::isRayHit(const engine::Ray& ray, engine::RaycastHit& hit) {
    // Looked up on demand, so a ray can be tested before init has run.
    if (!_collider) {
        _collider = GetComponent<engine::BoxCollider>();
        if (!_collider) {
            return false;
        }
    }
    // Distance to the box's position plus its full diagonal: from 10 away, a 3 by 0 by 4 box gives
    // 10 + 5 = 15.
    const float reach =
        glm::distance(ray.origin, _collider->transform().position()) + glm::length(_collider->bounds().size);
    return _collider->Raycast(ray, hit, reach);
}

void Ground::Start() {
    init();
    // An empty object stands in when the marker is off or unset, so pointerMarker() still has one
    // to return after Start.
    if (!gizmoEnable || !gizmo) {
        gizmo = &gameObject().scene().CreateGameObject("gizmo");
    }
}

void Ground::init() {
    deltaTime = engine::Time::fixedDeltaTime();
    _collider = GetComponent<engine::BoxCollider>();
    if (gizmo) {
        // Pointer rays must never find the marker that follows them.
        if (auto* markerCollider = gizmo->GetComponent<engine::BoxCollider>()) {
            engine::Destroy(*markerCollider);
        }
    }
    init_cameraOrbit();
}

// A scene may carry an orbit camera; its user control is off while a car holds the drawing lock.
void Ground::init_cameraOrbit() {
    for (engine::GameObject* root : gameObject().scene().rootObjects()) {
        if (auto* orbit = root->GetComponentInChildren<SceneManagement::CameraOrbit>(true)) {
            cameraOrbit = orbit;
            cameraOrbit->FollowIfUnset(gameObject());
            // Seeded with the opposite of what Update will ask for (!isLock), so the first call
            // counts as a change and really writes Enable.
            lastCameraOrbitEnable = isLock;
            return;
        }
    }
}

void Ground::Update() {
    updateCarState();
    updateMousePosition();
    setCameraOrbit_enable(!isLock);
}

void Ground::OnDisable() { engine::Destroy(gizmo); }

void Ground::updateCarState() {
    // Destroyed cars take part in nothing any more.
    std::erase_if(carObjects, [](const engine::Ref<CarObject>& car) { return !car; });
    if (syncMode) {
        changeStateInSyncMode();
    } else {
        changeStateInAsyncMode();
    }
}

void Ground::changeStateInAsyncMode() {
    for (const engine::Ref<CarObject>& car : carObjects) {
        if (car && car->currentState == CarObjectStates::Ready) {
            car->currentState = CarObjectStates::Moving;
        }
    }
}

// Cars leave together: with two Ready and one Moving, nobody is released until the third is Ready
// too.
void Ground::changeStateInSyncMode() {
    const bool allReady = std::all_of(carObjects.begin(), carObjects.end(), [](const engine::Ref<CarObject>& car) {
        return !car || car->currentState == CarObjectStates::Ready;
    });
    if (allReady) {
        changeStateInAsyncMode();
    }
}

// With gizmoEnable off the marker is still moved, but its visibility is left alone. A miss keeps
// its last position.
void Ground::updateMousePosition() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit)) {
        if (gizmoEnable && gizmo) {
            gizmo->SetActive(true);
        }
        if (gizmo) {
            gizmo->transform().SetPosition(hit.point);
        }
    } else if (gizmoEnable && gizmo) {
        gizmo->SetActive(false);
    }
}

void Ground::setCameraOrbit_enable(bool enable) {
    // Enable is written only when the lock flips, so a value set elsewhere lasts until then.
    if (!cameraOrbit || enable == lastCameraOrbitEnable) {
        return;
    }
    cameraOrbit->Enable = enable;
    lastCameraOrbitEnable = enable;
}

}  // namespace Sketchway
