// SPDX-License-Identifier: MIT
#include "engine/platform/WindowIcon.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

namespace {

using engine::WindowIcon;

TEST(WindowIconTest, CarriesTheSquareIconAtItsSize) {
    const engine::PngFile icon = WindowIcon::Picture();
    EXPECT_EQ(icon.width, WindowIcon::kSize);
    EXPECT_EQ(icon.height, WindowIcon::kSize);
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(WindowIcon::kSize) * WindowIcon::kSize * 4);
}

// A blank, a fully transparent or a one-colour square would pass for an icon in the size check; the
// game's has rounded corners the desktop shows through, and the road, the three cars and the gate.
TEST(WindowIconTest, ShowsTheGameOnRoundedCorners) {
    const engine::PngFile icon = WindowIcon::Picture();
    ASSERT_EQ(icon.width, WindowIcon::kSize);
    const int last = icon.width - 1;
    for (const auto& [x, y] : std::array<std::array<int, 2>, 4>{{{0, 0}, {last, 0}, {0, last}, {last, last}}}) {
        SCOPED_TRACE(testing::Message() << "corner " << x << ", " << y);
        EXPECT_EQ(icon.At(x, y)[3], 0);
    }
    int opaque = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const std::uint8_t* pixel = icon.At(x, y);
            if (pixel[3] == 255) {
                ++opaque;
                // Coarse bins, so that the edges' blends do not count as colours of their own.
                colours.insert((pixel[0] / 32u) << 16 | (pixel[1] / 32u) << 8 | (pixel[2] / 32u));
            }
        }
    }
    EXPECT_GT(opaque, icon.width * icon.height * 3 / 4);
    EXPECT_GE(colours.size(), 6u) << "sky, road, the red, yellow and blue cars and the green gate";
}

}  // namespace
