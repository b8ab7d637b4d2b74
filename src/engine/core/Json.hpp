// SPDX-License-Identifier: MIT
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

    // Nothing the game reads nests anywhere near this deep, and everything that walks a document
    // (copying, writing it out, reading templates) goes one call deeper per level, so deeper text
    // is refused before a single value of it is built.
    static constexpr int kMaxDepth = 64;
    // Members of an object are matched by name one after another while it is read, so reading one
    // object takes time in the square of its size; wider objects are refused before they are read.
    static constexpr std::size_t kMaxMembers = 1024;
    // The largest JSON file the game reads: content, scripts and settings are all far smaller.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    // The text of a JSON file: a regular file, or a link to one, of at most kMaxFileBytes. Anything
    // else throws JsonError saying what was expected; a FIFO or a device is refused before it is
    // opened, since opening one waits for a writer that may never come.
    static std::string ReadFile(const std::filesystem::path& file);

    // Compact text with no whitespace. Throws JsonError for a string that is not valid UTF-8.
    static std::string ToText(const JsonDocument& document);
    // Throws JsonError with the parser's message (it says where the text went wrong), or one that
    // names the bound the text goes past.
    static JsonDocument Parse(std::string_view text);
    // Nullopt for anything Parse refuses.
    static std::optional<JsonDocument> TryParse(std::string_view text);

    // The member with exactly this name, else the first one whose name differs only in ASCII
    // case, so hand-written content may spell "LevelCount" or "levelCount". Null when there is no
    // such member or the document is not an object.
    static const JsonDocument* FindMember(const JsonDocument& object, std::string_view name);
    // A JSON integer that fits in 32 bits; floats, other types and larger numbers are not one.
    static std::optional<std::int32_t> AsInt32(const JsonDocument& value);
};

}  // namespace engine
