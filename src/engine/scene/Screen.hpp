// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// The size of the game's view in pixels. Every scene starts with the portrait reference size that
// headless runs and tests use; a window sets its own size.
class Screen {
public:
    static constexpr int kHeadlessWidth = 1080;
    static constexpr int kHeadlessHeight = 1920;

    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    static int width();
    static int height();
    // Both sides must be at least one pixel; the camera divides by them.
    static void SetResolution(int width, int height);

private:
    static Screen& Current();

    int _width = kHeadlessWidth;
    int _height = kHeadlessHeight;
};

}  // namespace engine
