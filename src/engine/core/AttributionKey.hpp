// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The attribution SDK's API key: 32 upper-case letters and digits. It is a secret, so it has no
// way to be printed; only the SDK reads its text.
class AttributionKey {
public:
    static std::optional<AttributionKey> Parse(std::string_view text);

    const std::string& secret() const noexcept { return _text; }

private:
    explicit AttributionKey(std::string text) : _text(std::move(text)) {}

    std::string _text;
};

}  // namespace engine
