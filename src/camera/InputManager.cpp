// SPDX-License-Identifier: MIT
#include "camera/InputManager.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/SettingsReader.hpp"

namespace SceneManagement {

// Samples the mouse or the touch screen and keeps the result as a drag and a zoom delta for the
// getters. Start settles an Automatic input type once from the device type, and Update then reads
// the matching source. A device set by SetDeviceType wins over touch detection, but must be set
// before Start to affect that choice.
DeviceType InputManager::deviceType() const {
    if (_device) {
        return *_device;
    }
    return engine::Input::touchSupported() ? DeviceType::Handheld : DeviceType::Desktop;
}

void InputManager::Deserialize(engine::SettingsReader& settings) {
    settings.ReadEnum(
        "inputType", inputType,
        {{"Automatic", InputType::Automatic}, {"Mouse", InputType::Mouse}, {"TouchPad", InputType::TouchPad}});
}

void InputManager::Start() {
    if (inputType != InputType::Automatic) {
        return;
    }
    switch (deviceType()) {
        case DeviceType::Desktop:
            inputType = InputType::Mouse;
            break;
        case DeviceType::Handheld:
            inputType = InputType::TouchPad;
            break;
        case DeviceType::Console:
        case DeviceType::Unknown:
            // The type stays Automatic, for which Update reads nothing, so the deltas keep their
            // initial zero.
            break;  // no input at all
    }
}

void InputManager::Update() {
    switch (inputType) {
        case InputType::Mouse:
            ReadMouse();
            break;
        case InputType::TouchPad:
            ReadTouchPad();
            break;
        case InputType::Automatic:
            break;
    }
}

void InputManager::ReadMouse() {
    if (engine::Input::GetMouseButton(0)) {
        _x = engine::Input::GetAxis("Mouse X");
        _y = engine::Input::GetAxis("Mouse Y");
    } else {
        // Cleared on release, or the last drag would go on turning the camera.
        _x = 0.0f;
        _y = 0.0f;
    }
    // Read whether or not the button is held, so scrolling works without a drag.
    _deltaDistance = engine::Input::GetAxis("Mouse ScrollWheel");
}

void InputManager::ReadTouchPad() {
    const int count = engine::Input::touchCount();
    if (count == 0) {
        _x = 0.0f;
        _y = 0.0f;
        _deltaDistance = 0.0f;
        return;
    }
    // A finger that rests keeps the drag it last made, so the camera keeps turning under it.
    const engine::Touch first = engine::Input::GetTouch(0);
    // The first finger drags during a pinch too, so one gesture can both turn and zoom.
    if (first.phase == engine::TouchPhase::Moved) {
        _x = first.deltaPosition.x;
        _y = first.deltaPosition.y;
    }
    if (count == 2) {
        const engine::Touch second = engine::Input::GetTouch(1);
        // Subtracting each finger's delta gives its previous position. Fingers now 200 pixels
        // apart that were 180 apart give -20.
        const float before =
            glm::distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
        const float now = glm::distance(first.position, second.position);
        _deltaDistance = before - now;
    }
}

}  // namespace SceneManagement
