// SPDX-License-Identifier: MIT
#include "engine/platform/WindowPlacement.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int Margin(int side) {
    return std::max(WindowPlacement::kSmallestMargin,
                    static_cast<int>(std::lround(side * WindowPlacement::kMarginShare)));
}

// The usable area less its margins; on a screen too small for margins, the area itself.
WindowRect Inside(const WindowRect& usable) {
    const int marginX = Margin(usable.width);
    const int marginY = Margin(usable.height);
    if (usable.width <= 2 * marginX || usable.height <= 2 * marginY) {
        return usable;
    }
    return {usable.x + marginX, usable.y + marginY, usable.width - 2 * marginX, usable.height - 2 * marginY};
}

// Centred where it fits; from the area's top left where it does not.
int Centred(int start, int room, int side) { return start + std::max(0, (room - side) / 2); }

}  // namespace

WindowRect WindowPlacement::Place(const WindowRect& usable, const WindowSizing sizing, int width, int height) {
    const WindowRect room = Inside(usable);
    if (sizing == WindowSizing::FitScreen) {
        // Whole steps of 9 x 16, so that the picture is exactly portrait and not a pixel off.
        const int step = std::max(1, std::min(room.width / kAspectWidth, room.height / kAspectHeight));
        width = step * kAspectWidth;
        height = step * kAspectHeight;
    } else if (sizing == WindowSizing::KeepIfItFits && width > 0 && height > 0 &&
               (width > usable.width || height > usable.height)) {
        // The same shape, as large as the screen's room within its margins; in whole numbers, so
        // that a side the room decides is exactly the room.
        const long long w = width;
        const long long h = height;
        if (w * room.height <= h * room.width) {
            width = static_cast<int>(std::max(1LL, w * room.height / h));
            height = room.height;
        } else {
            height = static_cast<int>(std::max(1LL, h * room.width / w));
            width = room.width;
        }
    }
    return {Centred(usable.x, usable.width, width), Centred(usable.y, usable.height, height), width, height};
}

}  // namespace engine
