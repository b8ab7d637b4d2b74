#include "engine/ui/RectTransform.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"

#include <cmath>

namespace engine {

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform().localPosition();
    return {local.x, local.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 local = transform().localPosition();
    transform().SetLocalPosition({position.x, position.y, local.z});
}

Rect RectTransform::worldRect() const {
    const Vector3 center = transform().position();
    const Vector3 scale = transform().lossyScale();
    const Vector2 size(_size.x * std::abs(scale.x), _size.y * std::abs(scale.y));
    return Rect{Vector2(center.x, center.y) - size * 0.5f, size};
}

void RectTransform::Deserialize(SettingsReader& settings) {
    settings.Read("width", _size.x);
    settings.Read("height", _size.y);
    if (_size.x < 0.0f) {
        settings.Fail("width", "a width of 0 or more");
    }
    if (_size.y < 0.0f) {
        settings.Fail("height", "a height of 0 or more");
    }
}

}  // namespace engine
