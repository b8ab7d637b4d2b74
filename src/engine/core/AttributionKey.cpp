// SPDX-License-Identifier: MIT
#include "engine/core/AttributionKey.hpp"

#include <algorithm>

namespace engine {

// Copies the text into an owned key only when it is exactly 32 characters of A-Z or 0-9; lower
// case, stray whitespace or an empty text gives nullopt.
std::optional<AttributionKey> AttributionKey::Parse(std::string_view text) {
    constexpr std::size_t kLength = 32;
    const bool wellFormed = text.size() == kLength && std::all_of(text.begin(), text.end(), [](char c) {
                                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                            });
    if (!wellFormed) {
        return std::nullopt;
    }
    return AttributionKey(std::string(text));
}

}  // namespace engine
