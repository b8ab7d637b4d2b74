#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Ordered, so that what the game writes (saves, traces) keeps its members in the order they were set.
using JsonDocument = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading and writing JSON the way content files, saved progress and traces need it.
class Json final {
public:
    Json() = delete;

    // Compact text with no whitespace. Throws JsonError for a string that is not valid UTF-8.
    static std::string ToText(const JsonDocument& document);
    // Throws JsonError with the parser's message (it says where the text went wrong).
    static JsonDocument Parse(std::string_view text);
    static std::optional<JsonDocument> TryParse(std::string_view text);

    // The member with exactly this name, else the first one whose name differs only in ASCII
    // case, so hand-written content may spell "LevelCount" or "levelCount". Null when there is no
    // such member or the document is not an object.
    static const JsonDocument* FindMember(const JsonDocument& object, std::string_view name);
    // A JSON integer that fits in 32 bits; floats, other types and larger numbers are not one.
    static std::optional<std::int32_t> AsInt32(const JsonDocument& value);
};

}  // namespace engine
