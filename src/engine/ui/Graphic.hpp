// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class SettingsReader;

// Something the user interface draws on its canvas: a colour and whether a finger that lands on it
// counts as being over the user interface.
class Graphic : public Component {
public:
    // Red, green, blue and alpha, each from 0 to 1.
    const Vector4& color() const noexcept { return _color; }
    void SetColor(const Vector4& color) { _color = color; }

    bool raycastTarget() const noexcept { return _raycastTarget; }
    void SetRaycastTarget(bool target) noexcept { _raycastTarget = target; }

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

    // "color", "raycastTarget".
    void ReadGraphicSettings(SettingsReader& settings);

private:
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget;
};

}  // namespace engine
