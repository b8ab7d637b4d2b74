#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace engine {

class SettingsReader;

// A line of text: on the screen canvas, or standing in the world over its object.
class Text final : public Component {
public:
    const std::string& text() const noexcept { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // Red, green, blue and alpha, each from 0 to 1.
    const Vector4& color() const noexcept { return _color; }
    void SetColor(const Vector4& color) { _color = color; }

    float fontSize() const noexcept { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }

    // "text", "color", "fontSize".
    void Deserialize(SettingsReader& settings) override;

private:
    std::string _text;
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _fontSize = 48.0f;
};

}  // namespace engine
