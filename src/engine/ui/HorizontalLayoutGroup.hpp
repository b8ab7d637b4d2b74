// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

class SettingsReader;

// Insets of a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Lays its active children out in a row, left to right from its left inset, each centred
// vertically. It lays them out after every frame's updates, so a change of a child's size or of
// the inset shows in the same frame.
class HorizontalLayoutGroup final : public Component {
public:
    RectOffset& padding() noexcept { return _padding; }
    const RectOffset& padding() const noexcept { return _padding; }

    float spacing() const noexcept { return _spacing; }
    void SetSpacing(float spacing) noexcept { _spacing = spacing; }

    // Places the children now.
    void SetLayoutHorizontal();
    int layoutCount() const noexcept { return _layoutCount; }

    // "paddingLeft", "paddingRight", "paddingTop", "paddingBottom", "spacing".
    void Deserialize(SettingsReader& settings) override;

protected:
    void LateUpdate() override;

private:
    RectOffset _padding;
    float _spacing = 0.0f;
    int _layoutCount = 0;
};

}  // namespace engine
