/*
 * Wraps the JSON library so that callers meet JsonError or an empty result instead of the
 * library's own exceptions, and adds a forgiving member lookup and a strict 32-bit integer read.
 * The functions keep no state between calls.
 */
#include "engine/platform/Json.hpp"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

char AsciiLower(const char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes outside A-Z compare exactly, so the result never depends on the locale.
bool EqualsIgnoringAsciiCase(const std::string_view a, const std::string_view b) {
    return std::ranges::equal(a, b, [](const char x, const char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

std::string Json::ToText(const JsonDocument& document) {
    try {
        return document.dump();
    } catch (const JsonDocument::exception& failure) {
        throw JsonError(failure.what());
    }
}

JsonDocument Json::Parse(const std::string_view text) {
    try {
        return JsonDocument::parse(text.begin(), text.end());
    } catch (const JsonDocument::exception& failure) {
        throw JsonError(failure.what());
    }
}

std::optional<JsonDocument> Json::TryParse(const std::string_view text) {
    // The null stands for no parser callback and the false turns exceptions off, so bad text gives
    // a discarded value instead of a throw.
    auto document = JsonDocument::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return document;
}

const JsonDocument* Json::FindMember(const JsonDocument& object, const std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    // Only a fallback, since an exact match further on still wins: looking for "LevelCount" in
    // {"levelcount": 1, "LevelCount": 2} finds the 2. The returned pointer leads into the caller's
    // document and must not outlive it.
    const JsonDocument* caseless = nullptr;
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (member.key() == name) {
            return &*member;
        }
        if (caseless == nullptr && EqualsIgnoringAsciiCase(member.key(), name)) {
            caseless = &*member;
        }
    }
    return caseless;
}

std::optional<std::int32_t> Json::AsInt32(const JsonDocument& value) {
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    // Checked first because is_number_integer also holds for unsigned values, and reading those as
    // int64 could wrap: 18446744073709551615 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(max) ? std::optional(static_cast<std::int32_t>(number))
                                                         : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return (number >= min && number <= max) ? std::optional(static_cast<std::int32_t>(number)) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace engine
