// SPDX-License-Identifier: MIT
// The window opens whole on the screen it opens on: portrait, inside the panels, with its title bar.

#include "engine/platform/WindowPlacement.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct PlacementCase {
    const char* what;
    WindowRect usable;
    WindowSizing sizing;
    int width;
    int height;
    WindowRect expected;
};

TEST(WindowPlacement, TheWindowFitsTheScreenItOpensOn) {
    const PlacementCase cases[] = {
        // No size saved yet: the largest 9:16 window within 5 % (at least 32) of each side.
        {"laptop 1366x768", {0, 0, 1366, 768}, WindowSizing::FitScreen, 0, 0, {489, 40, 387, 688}},
        {"1920x1080", {0, 0, 1920, 1080}, WindowSizing::FitScreen, 0, 0, {690, 60, 540, 960}},
        {"1920x1080 less a 40 high panel", {0, 0, 1920, 1040}, WindowSizing::FitScreen, 0, 0, {699, 56, 522, 928}},
        {"2560x1440 as pixels", {0, 0, 2560, 1440}, WindowSizing::FitScreen, 0, 0, {915, 72, 729, 1296}},
        // A HiDPI screen at twice the pixels is 1280x720 points; a menu bar takes 25 of them.
        {"2560x1440 HiDPI, in points", {0, 25, 1280, 695}, WindowSizing::FitScreen, 0, 0, {464, 60, 351, 624}},
        {"portrait 768x1366 right of another screen",
         {1920, 0, 768, 1366},
         WindowSizing::FitScreen,
         0,
         0,
         {1962, 75, 684, 1216}},
        {"tiny 800x600", {0, 0, 800, 600}, WindowSizing::FitScreen, 0, 0, {251, 36, 297, 528}},
        {"smaller than any margin", {0, 0, 50, 60}, WindowSizing::FitScreen, 0, 0, {11, 6, 27, 48}},
        // The player's last window.
        {"saved, too big for the laptop", {0, 0, 1366, 768}, WindowSizing::KeepIfItFits, 540, 960, {488, 38, 389, 692}},
        {"saved landscape, too wide", {0, 0, 1366, 768}, WindowSizing::KeepIfItFits, 1600, 900, {68, 38, 1230, 691}},
        {"saved, fits", {0, 0, 2560, 1440}, WindowSizing::KeepIfItFits, 720, 1280, {920, 80, 720, 1280}},
        {"saved, fits the panel's screen without margins",
         {0, 0, 1920, 1040},
         WindowSizing::KeepIfItFits,
         540,
         960,
         {690, 40, 540, 960}},
        // --size: the player's choice, as typed, even past the screen.
        {"asked, fits", {0, 0, 1366, 768}, WindowSizing::AsAsked, 270, 480, {548, 144, 270, 480}},
        {"asked, taller than the screen", {0, 0, 1366, 768}, WindowSizing::AsAsked, 540, 960, {413, 0, 540, 960}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRect placed = WindowPlacement::Place(c.usable, c.sizing, c.width, c.height);
        EXPECT_EQ(placed, c.expected) << placed.x << "," << placed.y << " " << placed.width << "x" << placed.height;
        if (c.sizing == WindowSizing::FitScreen) {
            EXPECT_EQ(placed.width * 16, placed.height * 9) << "exactly portrait";
        }
        if (c.sizing != WindowSizing::AsAsked) {
            EXPECT_GE(placed.x, c.usable.x);
            EXPECT_GE(placed.y, c.usable.y);
            EXPECT_LE(placed.x + placed.width, c.usable.x + c.usable.width);
            EXPECT_LE(placed.y + placed.height, c.usable.y + c.usable.height);
        }
    }
}

}  // namespace
}  // namespace engine
