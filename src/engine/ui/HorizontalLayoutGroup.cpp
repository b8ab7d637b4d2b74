// SPDX-License-Identifier: MIT
#include "engine/ui/HorizontalLayoutGroup.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// Lays the children out in a row by moving x, the next child's left edge, along their current
// widths, again at every LateUpdate. With x starting at -190, widths of 100 and 50 and a spacing
// of 5, the centres land at -140 and -60.
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    const RectTransform* own = GetComponent<RectTransform>();
    const Rect area = own ? own->rect() : Rect{};
    // Half the height left between the insets, measured up from the bottom one: y -50, height 100
    // and a bottom inset of 20 give -30 + 40 = 10.
    const float middle = area.y() + static_cast<float>(_padding.bottom) +
                         (area.height() - static_cast<float>(_padding.top + _padding.bottom)) * 0.5f;
    float x = area.x() + static_cast<float>(_padding.left);
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        GameObject& child = transform().GetChild(i).gameObject();
        RectTransform* rect = child.GetComponent<RectTransform>();
        // A skipped child takes up neither width nor spacing, so the row closes over it.
        if (!child.activeSelf() || !rect) {
            continue;
        }
        const float width = rect->sizeDelta().x;
        rect->SetAnchoredPosition({x + width * 0.5f, middle});
        x += width + _spacing;
    }
    ++_layoutCount;
}

void HorizontalLayoutGroup::Deserialize(SettingsReader& settings) {
    settings.Read("paddingLeft", _padding.left);
    settings.Read("paddingRight", _padding.right);
    settings.Read("paddingTop", _padding.top);
    settings.Read("paddingBottom", _padding.bottom);
    settings.Read("spacing", _spacing);
}

void HorizontalLayoutGroup::LateUpdate() { SetLayoutHorizontal(); }

}  // namespace engine
