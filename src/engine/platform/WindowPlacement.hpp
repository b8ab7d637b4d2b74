// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// A rectangle on the desktop, in the units SDL gives window sizes in (points on a HiDPI screen).
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

// How a window's asked size is taken.
enum class WindowSizing {
    AsAsked,       // a size the player typed (--size) or a tool needs: exactly that
    KeepIfItFits,  // the player's last window: kept while the screen holds it, made smaller when not
    FitScreen,     // no size at all: the largest portrait window the screen holds
};

// Where a window opens and how large, from the part of the screen that panels and docks leave free.
// The game is a portrait game, so a window it picks itself is 9:16 and leaves a margin around it
// for the title bar and a glance at the desktop.
class WindowPlacement final {
public:
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;
    // Each side keeps this share of the screen free, and never less than kSmallestMargin.
    static constexpr double kMarginShare = 0.05;
    static constexpr int kSmallestMargin = 32;

    WindowPlacement() = delete;

    // The window's rectangle, centred in `usable`; a window larger than `usable` (only ever one
    // asked for) starts at its top left, so that its title bar can still be reached.
    static WindowRect Place(const WindowRect& usable, WindowSizing sizing, int width, int height);
};

}  // namespace engine
