// SPDX-License-Identifier: MIT
#include "engine/render/LineRenderer.hpp"

#include "engine/scene/SettingsReader.hpp"

#include <stdexcept>
#include <string>

namespace engine {

// Keeps the points of a line and reads its look from settings. Both index-based accessors accept
// only indices below the current count, so a line has to be grown here before SetPosition can
// write the new points. A negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
    const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
    const Vector3 fill = _positions.empty() ? Vector3(0.0f) : _positions.back();
    _positions.resize(size, fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        throw std::out_of_range("line point " + std::to_string(index) + " of " + std::to_string(positionCount()));
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        throw std::out_of_range("line point " + std::to_string(index) + " of " + std::to_string(positionCount()));
    }
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Deserialize(SettingsReader& settings) {
    settings.Read("width", _width);
    // Negated so that a NaN width fails too; a test for _width <= 0 would let it through.
    if (!(_width > 0.0f)) {
        settings.Fail("width", "a width greater than 0");
    }
    settings.ReadColor("color", _color);
    settings.Read("useWorldSpace", _useWorldSpace);
}

}  // namespace engine
