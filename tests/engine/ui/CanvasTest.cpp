// SPDX-License-Identifier: MIT
#include "engine/ui/Canvas.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The scale is in pixels per canvas unit, and the canvas size is the screen size divided by it.
struct FitCase {
    const char* name;
    int width;
    int height;
    float scale;
    Vector2 canvasSize;
};

// Fits the canvas into each case's screen, with a minimum height when one is given (0: none).
void ExpectFits(const std::vector<FitCase>& cases, float minimumHeight) {
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // Set before the canvas is added, because the canvas fits itself to the screen as it is
        // added and no frame is run here.
        Screen::SetResolution(c.width, c.height);
        GameObject& object = scene.CreateGameObject("Canvas");
        Canvas& canvas = object.AddComponent<Canvas>();
        if (minimumHeight > 0.0f) {
            canvas.SetMinimumHeight(minimumHeight);
            // Applies the new minimum at once instead of in the next frame.
            canvas.Refresh();
        }
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
        // Nothing here adds a RectTransform, so finding one shows that the canvas brings its own.
        const RectTransform* rect = object.GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_NEAR(rect->sizeDelta().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(rect->sizeDelta().y, c.canvasSize.y, 0.01f);
        // The canvas's world is the screen: its centre stands at the screen's centre pixel.
        EXPECT_EQ(object.transform().position(),
                  Vector3(static_cast<float>(c.width) / 2.0f, static_cast<float>(c.height) / 2.0f, 0.0f));
    }
}

// The smaller of width / 1080 and height / 1920 wins, so the whole reference stays visible. For
// 1920 x 1080 these are 1.78 and 0.5625; the scale is 0.5625 and the width becomes 1920 / 0.5625 =
// 3413.33 units.
TEST(Canvas, FitsItsReferenceResolutionIntoTheScreen) {
    ExpectFits(
        {
            {"the portrait reference itself", 1080, 1920, 1.0f, {1080.0f, 1920.0f}},
            {"half the size", 540, 960, 0.5f, {1080.0f, 1920.0f}},
            {"a wide window is fitted by its height", 1920, 1080, 0.5625f, {3413.3333f, 1920.0f}},
            {"a tall phone is fitted by its width", 1080, 2400, 1.0f, {1080.0f, 2400.0f}},
        },
        0.0f);
}

// The height is now divided by 1280: a 1920 x 1080 window gives 1080 / 1280 = 0.84375 and is
// 2275.56 units wide. At 1080 x 1600 the width gives 1 and the height 1.25, so the width still
// decides.
TEST(Canvas, AMinimumHeightShowsAWideWindowLargerAndKeepsThePortraitReference) {
    // At least 1080 units across and 1280 high: the portrait reference is untouched, a wider window
    // holds 1280 units in its height instead of 1920.
    ExpectFits(
        {
            {"the portrait reference itself", 1080, 1920, 1.0f, {1080.0f, 1920.0f}},
            {"half the size", 540, 960, 0.5f, {1080.0f, 1920.0f}},
            {"a wide window", 1920, 1080, 0.84375f, {2275.5555f, 1280.0f}},
            {"a square", 1280, 1280, 1.0f, {1280.0f, 1280.0f}},
            {"a short portrait window is fitted by its width", 1080, 1600, 1.0f, {1080.0f, 1600.0f}},
        },
        1280.0f);
}

TEST(Canvas, RefusesAMinimumHeightAboveItsReferenceHeight) {
    Scene scene;
    Canvas& canvas = scene.CreateGameObject("Canvas").AddComponent<Canvas>();
    // The reference is 1920 units high, so a minimum of 2000 could not be met by the reference
    // itself.
    const JsonDocument settings = Json::Parse(R"({"minimumHeight": 2000})");
    SettingsReader reader(
        settings, "scenes/Main.json", "Canvas.Canvas", [](std::string_view) { return nullptr; }, scene.assets());
    // The JSON is well formed, so parsing succeeds and the refusal comes from the canvas as it
    // reads its settings.
    EXPECT_THROW(canvas.Deserialize(reader), ContentError);
}

TEST(Canvas, AnElementsWorldPlaceIsItsScreenPixel) {
    Scene scene;
    // Half the reference in both directions, which gives a scale of exactly 0.5.
    Screen::SetResolution(540, 960);
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& label = scene.CreateGameObject("Label", &canvasObject.transform());
    RectTransform& rect = label.AddComponent<RectTransform>();
    rect.SetSizeDelta({200.0f, 100.0f});
    rect.SetAnchoredPosition({400.0f, -200.0f});

    // Canvas units are half a pixel here: 400 right and 200 down of the centre.
    const Rect onScreen = rect.worldRect();
    // World y grows upwards, so the anchored -200 lowers the centre by 100 pixels, to (470, 380).
    EXPECT_EQ(onScreen.center(), Vector2(270.0f + 200.0f, 480.0f - 100.0f));
    EXPECT_EQ(onScreen.size, Vector2(100.0f, 50.0f));

    // A resized window moves the canvas with the next frame.
    Screen::SetResolution(1080, 1920);
    scene.Tick();
    // At the full reference size a unit is one pixel, so the same anchored position now lands at
    // (940, 760). The element itself was not touched; only its canvas was refitted.
    EXPECT_EQ(rect.worldRect().center(), Vector2(540.0f + 400.0f, 960.0f - 200.0f));
    EXPECT_EQ(rect.anchoredPosition(), Vector2(400.0f, -200.0f));
}

TEST(Canvas, OnlyTheCurrentScenesWokenCanvasesAreListed) {
    Scene scene;
    // The list is reached without a scene, yet it starts empty: canvases from earlier scenes must
    // not linger in it.
    EXPECT_TRUE(Canvas::allCanvases().empty());
    GameObject& first = scene.CreateGameObject("First");
    first.AddComponent<Canvas>();
    GameObject& second = scene.CreateGameObject("Second");
    second.AddComponent<Canvas>();
    ASSERT_EQ(Canvas::allCanvases().size(), 2u);
    // The canvases are listed in the order in which they were added.
    EXPECT_EQ(&Canvas::allCanvases()[0]->gameObject(), &first);

    // Takes effect without a tick, so the list must drop the canvas at once or it would keep a
    // pointer to a destroyed component.
    scene.DestroyImmediate(first);
    ASSERT_EQ(Canvas::allCanvases().size(), 1u);
    EXPECT_EQ(&Canvas::allCanvases()[0]->gameObject(), &second);
}

}  // namespace
}  // namespace engine
