// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The keys the game answers, as a keyboard or a script presses them.
enum class Key : std::uint8_t { Space, Enter, Escape, P, Up, Down, Left, Right, PageUp, PageDown, Home, End };

// "space", "enter", "escape", "p", "up", "down", "left", "right", "pageup", "pagedown", "home", "end".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
