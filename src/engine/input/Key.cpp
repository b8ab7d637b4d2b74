// SPDX-License-Identifier: MIT
#include "engine/input/Key.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
// One table serves both directions of the lookup by linear search, so a key and its name are kept
// together in a single row. Names match exactly, including case: "Space" finds no key.
constexpr std::array<std::pair<Key, std::string_view>, 12> kNames{{
    {Key::Space, "space"},
    {Key::Enter, "enter"},
    {Key::Escape, "escape"},
    {Key::P, "p"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::PageUp, "pageup"},
    {Key::PageDown, "pagedown"},
    {Key::Home, "home"},
    {Key::End, "end"},
}};
}  // namespace

std::string_view KeyName(Key key) {
    for (const auto& [each, name] : kNames) {
        if (each == key) {
            return name;
        }
    }
    // Reached only by a key without a row in the table; the caller gets an empty name, not an
    // error.
    return "";
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [key, each] : kNames) {
        if (each == name) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace engine
