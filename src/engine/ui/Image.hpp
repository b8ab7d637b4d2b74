// SPDX-License-Identifier: MIT
#pragma once

#include "engine/ui/Graphic.hpp"

#include <string>

namespace engine {

class SettingsReader;

// A filled rectangle of the user interface (a panel, a button's face, a badge), optionally showing
// a named picture. A finger that lands on it is over the user interface.
class Image final : public Graphic {
public:
    Image() : Graphic(true) {}

    // The name of the picture the renderer shows; empty for a plain coloured rectangle.
    const std::string& sprite() const noexcept { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

    // "color", "sprite", "raycastTarget".
    void Deserialize(SettingsReader& settings) override;

private:
    std::string _sprite;
};

}  // namespace engine
