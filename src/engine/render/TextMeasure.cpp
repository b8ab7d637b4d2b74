// SPDX-License-Identifier: MIT
#include "engine/render/TextMeasure.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

// Without the font a glyph is taken as this share of the text's height, about DejaVu's average.
constexpr float kFallbackAdvance = 0.62f;
// A font file larger than this is not a font we ship.
constexpr std::uintmax_t kLargestFont = 16u << 20u;

// The next code point of UTF-8 text; broken bytes count as one replacement character each.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    // `at` must lie inside the text, as the lead byte is read without a check. Each path moves it
    // on by at least one byte, which keeps the caller's loop finite.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80u) {
        ++at;
        return lead;
    }
    std::size_t extra = 0;
    char32_t code = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        extra = 1;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        extra = 2;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        extra = 3;
        code = lead & 0x07u;
    } else {
        ++at;
        return 0xFFFD;
    }
    // `at + extra` is the sequence's last byte, so a sequence cut off by the end of the text is
    // caught before it is read. Only the lead is skipped: a three-byte character missing its last
    // byte gives two replacement characters.
    if (at + extra >= text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0u) != 0x80u) {
            ++at;
            return 0xFFFD;
        }
        // Each following byte adds six low bits: for C5 81 the lead leaves 5, and 5 * 64 + 1 is
        // 0x141, the letter Ł.
        code = (code << 6u) | (next & 0x3Fu);
    }
    at += extra + 1;
    return code;
}

}  // namespace

struct TextMeasure::Font {
    std::vector<unsigned char> data;
    // Points into `data` rather than copying it, so the bytes must stay unchanged for as long as
    // this is used.
    stbtt_fontinfo info{};
};

TextMeasure::TextMeasure(const std::filesystem::path& fontFile) {
    std::error_code error;
    // With an error code, a failed `file_size` returns the largest value, so it fails the limit as
    // well.
    const bool readable = !fontFile.empty() && std::filesystem::is_regular_file(fontFile, error) &&
                          std::filesystem::file_size(fontFile, error) <= kLargestFont;
    if (readable) {
        std::ifstream in(fontFile, std::ios::binary);
        auto font = std::make_unique<Font>();
        font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!font->data.empty() &&
            stbtt_InitFont(&font->info, font->data.data(), stbtt_GetFontOffsetForIndex(font->data.data(), 0)) != 0) {
            // Kept only once it parses; moving the pointer leaves the Font in place, so `info`
            // still points at its bytes.
            _font = std::move(font);
        }
    }
    if (!_font) {
        Log::Warning(fmt::format("The font {} could not be read; text sizes are estimated.",
                                 fontFile.empty() ? std::string("file") : fontFile.string()));
    }
}

// Defined here because `unique_ptr` needs the complete Font to delete it.
TextMeasure::~TextMeasure() = default;

Vector2 TextMeasure::Extent(std::string_view text, float size) const {
    if (text.empty() || size <= 0.0f) {
        return Vector2(0.0f);
    }
    // The overlay draws glyphs scaled from their pixel height, advancing by their unkerned widths.
    const float scale = _font ? stbtt_ScaleForPixelHeight(&_font->info, size) : 0.0f;
    float widest = 0.0f;
    float line = 0.0f;
    int lines = 1;
    // NextCodePoint advances `at`.
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = NextCodePoint(text, at);
        if (code == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        if (!_font) {
            line += size * kFallbackAdvance;
            continue;
        }
        int advance = 0;
        int bearing = 0;
        // The advance comes in the font's own units, hence the scale; the bearing is not used.
        stbtt_GetCodepointHMetrics(&_font->info, static_cast<int>(code), &advance, &bearing);
        line += static_cast<float>(advance) * scale;
    }
    // The last line has no break after it, so it is compared here. Without a font, "ab\ncde" at
    // size 10 gives 18.6 by 20.
    return Vector2(std::max(widest, line), size * static_cast<float>(lines));
}

}  // namespace engine
