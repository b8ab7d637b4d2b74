// SPDX-License-Identifier: MIT
// The layout a run reports is where the window really draws: the white of each heads-up text in a
// screenshot lies inside the box the trace gives for it, in portrait and in landscape.

#include "engine/core/Json.hpp"
#include "engine/platform/TempFolder.hpp"
#include "engine/render/PngFile.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using engine::PngFile;
using engine::test::TempFolder;

// The game's exit code; what it printed goes to this test's output when it fails.
int RunConvoy(const std::vector<std::string>& arguments) {
    const Pellworth::test::GameProcess::Result run = Pellworth::test::GameProcess().Run(arguments);
    if (run.exitCode != 0) {
        std::cerr << run.err;
    }
    return run.exitCode;
}

// The last layout event of a trace.
engine::JsonDocument LastLayout(const std::filesystem::path& trace) {
    std::ifstream in(trace);
    engine::JsonDocument last;
    for (std::string line; std::getline(in, line);) {
        engine::JsonDocument event = engine::Json::Parse(line);
        if (event.value("event", "") == "layout") {
            last = std::move(event);
        }
    }
    return last;
}

bool White(const PngFile& png, int x, int y) {
    const std::uint8_t* p = png.At(x, y);
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}

bool Dark(const PngFile& png, int x, int y) {
    const std::uint8_t* p = png.At(x, y);
    return p[0] < 90 && p[1] < 90 && p[2] < 90;
}

// A white pixel held between the dark of an outline, across its row or down its column: a glyph's
// stroke is thin and outlined on both sides, while a white road line that merely touches a text's
// outline has dark on one side only.
bool TextFill(const PngFile& png, int x, int y) {
    constexpr int kOutline = 6;
    if (!White(png, x, y)) {
        return false;
    }
    const auto darkAlong = [&](int stepX, int stepY) {
        for (int k = 1; k <= kOutline; ++k) {
            const int nx = x + stepX * k;
            const int ny = y + stepY * k;
            if (nx < 0 || ny < 0 || nx >= png.width || ny >= png.height) {
                return false;
            }
            if (Dark(png, nx, ny)) {
                return true;
            }
        }
        return false;
    };
    return (darkAlong(-1, 0) && darkAlong(1, 0)) || (darkAlong(0, -1) && darkAlong(0, 1));
}

TEST(ScreenLayoutWindow, EveryTextIsDrawnInsideTheBoxTheTraceGivesForIt) {
    const struct {
        const char* size;
        int width;
        int height;
    } cases[] = {{"540x960", 540, 960}, {"960x540", 960, 540}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const TempFolder folder;
        const auto shot = folder / "shot.png";
        const auto trace = folder / "trace.jsonl";
        ASSERT_EQ(RunConvoy({"--data-dir", folder.path().string(), "--size", c.size, "--windowed", "--mute", "--frames",
                             "40", "--trace", trace.string(), "--screenshot", shot.string()}),
                  0);
        const PngFile png = PngFile::Read(shot);
        ASSERT_EQ(png.width, c.width);
        ASSERT_EQ(png.height, c.height);
        const float width = static_cast<float>(c.width);
        const float height = static_cast<float>(c.height);
        const engine::JsonDocument layout = LastLayout(trace);
        ASSERT_TRUE(layout.contains("items"));
        // Pixels per point, as the canvas fits the 1080 x 1920 screen into the window.
        const float scale = width / layout["screen"][0].get<float>();
        EXPECT_NEAR(height / layout["screen"][1].get<float>(), scale, 0.01f);
        int texts = 0;
        for (const auto& item : layout["items"]) {
            if (item.value("kind", "") != "text" || item.value("name", "") == "Amount") {
                continue;  // the coin count's digit is too small to judge by its pixels
            }
            SCOPED_TRACE(item.value("name", ""));
            ++texts;
            const auto& r = item["rect"];
            // The box in the picture's pixels, rows from the top.
            const float left = r[0].get<float>() * scale;
            const float right = left + r[2].get<float>() * scale;
            const float top = height - (r[1].get<float>() + r[3].get<float>()) * scale;
            const float bottom = top + r[3].get<float>() * scale;
            // A text's fill is pure white inside its dark outline; white road markings have none.
            // Looked for along the box's own rows, well to either side of it: another text may
            // stand just above or below.
            constexpr int kAround = 16;
            int inkLeft = c.width;
            int inkRight = -1;
            int inkTop = c.height;
            int inkBottom = -1;
            for (int y = std::max(0, static_cast<int>(top)); y < std::min(c.height, static_cast<int>(bottom)); ++y) {
                for (int x = std::max(0, static_cast<int>(left) - kAround);
                     x < std::min(c.width, static_cast<int>(right) + kAround); ++x) {
                    if (TextFill(png, x, y)) {
                        inkLeft = std::min(inkLeft, x);
                        inkRight = std::max(inkRight, x);
                        inkTop = std::min(inkTop, y);
                        inkBottom = std::max(inkBottom, y);
                    }
                }
            }
            ASSERT_GE(inkRight, 0) << "no text drawn in its box";
            constexpr float kSlack = 2.0f;  // antialiasing
            EXPECT_GE(static_cast<float>(inkLeft), left - kSlack);
            EXPECT_LE(static_cast<float>(inkRight), right + kSlack);
            // The box is not larger than the text: the glyphs span most of its width, and their
            // capitals sit in the middle of its height.
            EXPECT_GE(static_cast<float>(inkRight - inkLeft + 1), (right - left) * 0.85f);
            EXPECT_NEAR((static_cast<float>(inkTop + inkBottom)) * 0.5f, (top + bottom) * 0.5f, (bottom - top) * 0.2f);
        }
        EXPECT_GE(texts, 2);
    }
}

// The top bar's buttons are round white faces with a dark picture in their middle (a speaker, a
// circular arrow), not letters: most of the ring around the picture is white, and the middle holds
// the picture's dark strokes.
TEST(ScreenLayoutWindow, TheTopBarButtonsAreDrawnAsIcons) {
    const TempFolder folder;
    const auto shot = folder / "shot.png";
    const auto trace = folder / "trace.jsonl";
    const auto script = folder / "play.json";
    std::ofstream(script)
        << R"({"steps": [{"until": {"state": "START", "max_frames": 30}}, {"tap": true}, {"wait": 20}]})";
    ASSERT_EQ(RunConvoy({"--data-dir", folder.path().string(), "--size", "540x960", "--windowed", "--mute", "--script",
                         script.string(), "--trace", trace.string(), "--screenshot", shot.string()}),
              0);
    const PngFile png = PngFile::Read(shot);
    const engine::JsonDocument layout = LastLayout(trace);
    ASSERT_TRUE(layout.contains("items"));
    const float scale = static_cast<float>(png.width) / layout["screen"][0].get<float>();
    int buttons = 0;
    for (const auto& item : layout["items"]) {
        const std::string name = item.value("name", "");
        if (item.value("kind", "") != "button" || (name != "restart" && name != "soundToggle")) {
            continue;
        }
        SCOPED_TRACE(name);
        ++buttons;
        const auto& r = item["rect"];
        const float size = std::min(r[2].get<float>(), r[3].get<float>()) * scale;
        const float centreX = (r[0].get<float>() + r[2].get<float>() * 0.5f) * scale;
        const float centreY = static_cast<float>(png.height) - (r[1].get<float>() + r[3].get<float>() * 0.5f) * scale;
        int ringWhite = 0;
        int ring = 0;
        int middleDark = 0;
        for (int y = 0; y < png.height; ++y) {
            for (int x = 0; x < png.width; ++x) {
                const float d = std::hypot(static_cast<float>(x) - centreX, static_cast<float>(y) - centreY) / size;
                if (d > 0.38f && d < 0.44f) {
                    ++ring;
                    ringWhite += White(png, x, y) ? 1 : 0;
                } else if (d < 0.3f) {
                    middleDark += Dark(png, x, y) ? 1 : 0;
                }
            }
        }
        ASSERT_GT(ring, 0);
        EXPECT_GT(ringWhite, ring / 2) << "a round white face";
        EXPECT_GT(middleDark, 20) << "a dark picture in its middle";
    }
    EXPECT_EQ(buttons, 2);
}

}  // namespace
