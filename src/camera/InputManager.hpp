// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

#include <cstdint>
#include <optional>

namespace SceneManagement {

enum class InputType : std::int32_t { Automatic = 0, Mouse = 1, TouchPad = 2 };

// What kind of machine the game runs on, as far as choosing an input matters.
enum class DeviceType { Desktop, Handheld, Console, Unknown };

// Turns the mouse or the fingers into this frame's drag and zoom for the orbit camera.
class InputManager final : public engine::Component {
public:
    InputType inputType = InputType::Automatic;

    // Drag of this frame: axis units for the mouse, pixels for a finger.
    engine::Vector2 getDeltaPosition() const noexcept { return {_x, _y}; }
    float getDeltaDistance() const noexcept { return _deltaDistance; }

    // The machine is told by the platform (a touch screen makes it handheld) unless set here.
    void SetDeviceType(DeviceType device) { _device = device; }
    DeviceType deviceType() const;

    // "inputType": "Automatic", "Mouse" or "TouchPad".
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Start() override;
    void Update() override;

private:
    void ReadMouse();
    void ReadTouchPad();

    std::optional<DeviceType> _device;
    float _x = 0.0f;
    float _y = 0.0f;
    float _deltaDistance = 0.0f;
};

}  // namespace SceneManagement
