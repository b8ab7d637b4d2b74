// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

// How much room a line of text takes in DejaVu Sans Bold at a given pixel height, read from the
// font file itself. The window places every text it draws by this box and the headless layout
// reports the same box, so both agree on where a text lies without a GL context.
class TextMeasure final {
public:
    // Without a readable font every glyph counts as a fixed share of the height, after one log line.
    explicit TextMeasure(const std::filesystem::path& fontFile);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // Width and height in pixels of `text` drawn `size` pixels high; lines break at '\n'.
    Vector2 Extent(std::string_view text, float size) const;

    bool hasFont() const noexcept { return _font != nullptr; }

private:
    struct Font;
    std::unique_ptr<Font> _font;
};

}  // namespace engine
