// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

namespace engine {

class SettingsReader;

// A ribbon through world points, lying flat and facing up, as a route drawn on the ground. The
// renderer gives it an outline so that it reads on any ground colour.
class LineRenderer final : public Component {
public:
    int positionCount() const noexcept { return static_cast<int>(_positions.size()); }
    // Growing the count repeats the last point (or the origin); shrinking drops the tail.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);  // an index out of range throws std::out_of_range
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    const std::vector<Vector3>& positions() const noexcept { return _positions; }

    float width() const noexcept { return _width; }
    void SetWidth(float width) noexcept { _width = width; }
    const Vector4& color() const noexcept { return _color; }
    void SetColor(const Vector4& color) noexcept { _color = color; }
    // Points are in world space, or in the object's own space when false.
    bool useWorldSpace() const noexcept { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) noexcept { _useWorldSpace = world; }

    // "width", "color", "useWorldSpace".
    void Deserialize(SettingsReader& settings) override;

private:
    std::vector<Vector3> _positions;
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _width = 0.6f;
    bool _useWorldSpace = true;
};

}  // namespace engine
