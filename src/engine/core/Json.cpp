// SPDX-License-Identifier: MIT
#include "engine/core/Json.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Puts bounds and one error type around the JSON library, and adds lookups for hand-written
// content. Parse and TryParse both run FindOverflow before the library builds a value; the first
// reports a refusal as JsonError, the second as nullopt. FindMember and AsInt32 then read the
// document, answering null or nullopt instead of throwing when nothing fits.
char AsciiLower(const char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes outside A-Z compare exactly, so the result never depends on the locale.
bool EqualsIgnoringAsciiCase(const std::string_view a, const std::string_view b) {
    // The four-iterator form also compares lengths, so "Level" does not match "LevelCount".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const char x, const char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Where a place in the text is, in the parser's own terms, so both kinds of message read alike.
std::string LineAndColumn(const std::string_view text, const std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    // Columns count bytes from 1 after the last newline. In a text of brace, newline, space,
    // bracket, the bracket is at offset 3 and the newline at 1, so 3 - 2 + 1 gives column 2.
    const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return fmt::format("line {}, column {}", line, column);
}

// One pass over the brackets, colons and quotes, so text past the bounds is refused without
// building any of it. For valid JSON the walk sees exactly the parser's structure; text that is not
// valid JSON is the parser's to report, and whatever the walk makes of it, the parser never gets
// further into it than the walk did.
std::optional<std::string> FindOverflow(const std::string_view text) {
    // Entry depth - 1 of both arrays belongs to the innermost open bracket, so when an inner
    // object closes, its parent's count resumes where it stood.
    std::array<bool, Json::kMaxDepth> isObject{};
    std::array<std::size_t, Json::kMaxDepth> members{};
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, a quote included, is part of the string
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Checked before the writes below: 64 open brackets fill the arrays, and the 65th
                // is refused instead of being stored past their end.
                if (depth == isObject.size()) {
                    return fmt::format("the text is nested deeper than {} levels of arrays and objects at {}",
                                       Json::kMaxDepth, LineAndColumn(text, i));
                }
                isObject[depth] = c == '{';
                members[depth] = 0;
                ++depth;
                break;
            case ']':
            case '}':
                // A stray closer at depth 0 must not wrap the unsigned depth, which later serves
                // as an index.
                depth -= depth > 0 ? 1 : 0;
                break;
            case ':':
                // One colon stands for one member, repeated names included; colons inside strings
                // were skipped above. The 1025th member is the first refused.
                if (depth > 0 && isObject[depth - 1] && ++members[depth - 1] > Json::kMaxMembers) {
                    return fmt::format("the text has an object of more than {} members at {}", Json::kMaxMembers,
                                       LineAndColumn(text, i));
                }
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

std::string_view KindOfFile(const std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a FIFO (named pipe)";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return "a device";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "a special file";
    }
}

}  // namespace

std::string Json::ReadFile(const std::filesystem::path& file) {
    const std::string bound = fmt::format("expected a file of at most {} MiB", kMaxFileBytes / (1024 * 1024));
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // status() follows links, so a link is judged by its target; `none` is what it gives when the
    // lookup itself failed.
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::none) {
        throw JsonError("expected the file to exist and be readable");
    }
    if (status.type() != std::filesystem::file_type::regular) {
        throw JsonError(fmt::format("expected a regular file, not {}", KindOfFile(status.type())));
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxFileBytes) {
        throw JsonError(fmt::format("{}, not one of {} bytes", bound, size));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw JsonError("expected the file to exist and be readable");
    }
    // Read in pieces up to the bound, so a file that grows while it is read cannot fill memory.
    std::string text;
    // After an error, size is the largest uintmax_t rather than a length, so it must not be
    // reserved.
    text.reserve(error ? 0 : static_cast<std::size_t>(size));
    std::string piece(64 * 1024, '\0');
    // The last, short piece puts the stream in its fail state yet still holds bytes: of 70,000,
    // the first read takes 65,536 and the second fails with gcount 4,464.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            throw JsonError(bound + ", not one that grows past it while it is read");
        }
    }
    // Reaching the end also stops the loop, so a real read error has to be told apart by badbit.
    if (in.bad()) {
        throw JsonError("expected the file to exist and be readable");
    }
    return text;
}

std::string Json::ToText(const JsonDocument& document) {
    try {
        return document.dump();
    } catch (const JsonDocument::exception& failure) {
        throw JsonError(failure.what());
    }
}

JsonDocument Json::Parse(const std::string_view text) {
    if (auto overflow = FindOverflow(text)) {
        throw JsonError(*overflow);
    }
    try {
        return JsonDocument::parse(text.begin(), text.end());
    } catch (const JsonDocument::exception& failure) {
        throw JsonError(failure.what());
    }
}

std::optional<JsonDocument> Json::TryParse(const std::string_view text) {
    if (FindOverflow(text)) {
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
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
    // A caseless match is only remembered, since an exact one may follow: asked for "LevelCount",
    // an object holding "levelcount" and then "LevelCount" yields the second. The result points
    // into the object and lasts no longer than it.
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
    // Unsigned goes first because is_number_integer() is true for it too: 18446744073709551615
    // read as int64_t would become -1 and pass the range test.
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
