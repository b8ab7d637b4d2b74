// SPDX-License-Identifier: MIT
#include "engine/ui/RectTransform.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/ui/Canvas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The window shapes of the table, each with the expected rectangle (screen pixels, from the lower
// left) of a 120-unit square held 48 units in from its anchor. The canvas fits 1080 units across
// and at least 1280 high: the portrait reference is one pixel a unit, 1920 x 1080 shows 0.84375 of
// a pixel a unit (so 48 units are 40.5 pixels and 120 are 101.25), the 1280 square one a unit.
struct Shape {
    // The name only labels failures; width and height are window pixels.
    const char* name;
    int width;
    int height;
};
// The scale is the smaller of width / 1080 and height / 1280. Portrait gives min(1, 1.5) = 1,
// landscape min(1.78, 0.84375) = 0.84375 and the square min(1.19, 1) = 1, so width decides the
// first and height the other two.
constexpr Shape kPortrait{"portrait", 1080, 1920};
constexpr Shape kLandscape{"landscape", 1920, 1080};
constexpr Shape kSquare{"square", 1280, 1280};

// The anchored position is in canvas units and the same for all three shapes, while the rectangles
// are in screen pixels, given as lower left corner and size.
struct AnchorCase {
    Anchor anchor;
    Vector2 anchoredPosition;
    Rect portrait;
    Rect landscape;
    Rect square;
};

// An offset of 108 is the 48 units of margin plus half the 120-unit square, because it is measured
// to the element's centre. For the top right corner in landscape, x is 1920 - 40.5 - 101.25 =
// 1778.25 and y is 1080 - 40.5 - 101.25 = 938.25. Centred across the same window, x is 960 -
// 50.625 = 909.375.
const AnchorCase kCases[] = {
    {Anchor::TopLeft,
     {108, -108},
     {{48, 1752}, {120, 120}},
     {{40.5f, 938.25f}, {101.25f, 101.25f}},
     {{48, 1112}, {120, 120}}},
    {Anchor::Top,
     {0, -108},
     {{480, 1752}, {120, 120}},
     {{909.375f, 938.25f}, {101.25f, 101.25f}},
     {{580, 1112}, {120, 120}}},
    {Anchor::TopRight,
     {-108, -108},
     {{912, 1752}, {120, 120}},
     {{1778.25f, 938.25f}, {101.25f, 101.25f}},
     {{1112, 1112}, {120, 120}}},
    {Anchor::Center,
     {0, 0},
     {{480, 900}, {120, 120}},
     {{909.375f, 489.375f}, {101.25f, 101.25f}},
     {{580, 580}, {120, 120}}},
    {Anchor::Left, {108, 0}, {{48, 900}, {120, 120}}, {{40.5f, 489.375f}, {101.25f, 101.25f}}, {{48, 580}, {120, 120}}},
    {Anchor::Right,
     {-108, 0},
     {{912, 900}, {120, 120}},
     {{1778.25f, 489.375f}, {101.25f, 101.25f}},
     {{1112, 580}, {120, 120}}},
    {Anchor::BottomLeft,
     {108, 108},
     {{48, 48}, {120, 120}},
     {{40.5f, 40.5f}, {101.25f, 101.25f}},
     {{48, 48}, {120, 120}}},
    {Anchor::Bottom,
     {0, 108},
     {{480, 48}, {120, 120}},
     {{909.375f, 40.5f}, {101.25f, 101.25f}},
     {{580, 48}, {120, 120}}},
    {Anchor::BottomRight,
     {-108, 108},
     {{912, 48}, {120, 120}},
     {{1778.25f, 40.5f}, {101.25f, 101.25f}},
     {{1112, 48}, {120, 120}}},
    // Stretched, the element is the whole screen whatever its own size.
    {Anchor::Stretch, {0, 0}, {{0, 0}, {1080, 1920}}, {{0, 0}, {1920, 1080}}, {{0, 0}, {1280, 1280}}},
};

// The four numbers are compared one by one so that a failure tells which of them is off. The
// tolerance absorbs float rounding from the scaling and is far below a pixel.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.01f);
    EXPECT_NEAR(actual.y(), expected.y(), 0.01f);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01f);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01f);
}

// The enum's value is the index, so the names must stand in the order in which Anchor declares its
// values, and a new anchor needs its name added at the matching place.
const char* NameOf(Anchor anchor) {
    static const char* const names[] = {"center",   "top",       "bottom",      "left",         "right",
                                        "top-left", "top-right", "bottom-left", "bottom-right", "stretch"};
    return names[static_cast<int>(anchor)];
}

TEST(RectTransform, AnAnchoredElementKeepsItsPlaceOnItsAnchorInEveryWindowShape) {
    Scene scene;
    Screen::SetResolution(kPortrait.width, kPortrait.height);
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>().SetMinimumHeight(1280.0f);
    // The elements hang under a stretched display, as the game's do, so a parent's anchor moves
    // its children too.
    GameObject& display = scene.CreateGameObject("Display", &canvasObject.transform());
    // Being stretched, the display takes the size of the canvas, so its corners and edges are the
    // screen's own and the expected rectangles hold for elements one level further down.
    display.AddComponent<RectTransform>().SetAnchor(Anchor::Stretch);
    std::vector<RectTransform*> elements;
    for (const AnchorCase& c : kCases) {
        GameObject& object = scene.CreateGameObject(NameOf(c.anchor), &display.transform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        // Every element gets the same size, the stretched one too, whose expected rectangle shows
        // that this size is ignored.
        rect.SetSizeDelta({120.0f, 120.0f});
        rect.SetAnchor(c.anchor);
        rect.SetAnchoredPosition(c.anchoredPosition);
        // Elements are stored in table order, since the checks below pair elements[i] with
        // kCases[i].
        elements.push_back(&rect);
    }
    // Every shape in turn, and back to the first: a resized window moves them with the next frame.
    const struct {
        Shape shape;
        // A pointer to member names the column of the table that belongs to the shape, so one loop
        // can check all of them.
        Rect AnchorCase::*expected;
    } shapes[] = {{kPortrait, &AnchorCase::portrait},
                  {kLandscape, &AnchorCase::landscape},
                  {kSquare, &AnchorCase::square},
                  {kPortrait, &AnchorCase::portrait}};
    for (const auto& s : shapes) {
        Screen::SetResolution(s.shape.width, s.shape.height);
        // The new resolution reaches the rectangles in the tick, so they are read only after it.
        scene.Tick();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            SCOPED_TRACE(std::string(s.shape.name) + ", " + NameOf(kCases[i].anchor));
            ExpectRect(elements[i]->worldRect(), kCases[i].*s.expected);
            // A resize may change where the element is, but not the offset it was given.
            EXPECT_EQ(elements[i]->anchoredPosition(), kCases[i].anchoredPosition);
        }
    }
}

TEST(RectTransform, ACentreAnchorIsTheLocalPositionAsBefore) {
    Scene scene;
    Screen::SetResolution(kLandscape.width, kLandscape.height);
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& object = scene.CreateGameObject("Label", &canvasObject.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchoredPosition({30.0f, -40.0f});
    scene.Tick();
    // With the centre anchor, the anchored position and the local position are the same numbers.
    EXPECT_EQ(object.transform().localPosition(), Vector3(30.0f, -40.0f, 0.0f));

    // A new anchor keeps the anchored position; moved by its object, an anchored element keeps
    // that move when the window changes.
    rect.SetAnchor(Anchor::TopRight);
    // Adding the Canvas also gave its object a RectTransform. This test sets no minimum height, so
    // half the canvas is read from there and not written out as a number.
    const Vector2 half = canvasObject.GetComponent<RectTransform>()->sizeDelta() * 0.5f;
    EXPECT_EQ(rect.anchoredPosition(), Vector2(30.0f, -40.0f));
    // No tick comes between the new anchor and this check: setting the anchor moves the object at
    // once, by half the canvas to the right and up.
    EXPECT_EQ(object.transform().localPosition(), Vector3(half.x + 30.0f, half.y - 40.0f, 0.0f));
    // Moving the object through its transform must flow back into the anchored position, 30 + 5 =
    // 35. Otherwise the next layout would put the element back where it was.
    object.transform().SetLocalPosition(object.transform().localPosition() + Vector3(5.0f, 0.0f, 0.0f));
    Screen::SetResolution(kPortrait.width, kPortrait.height);
    scene.Tick();
    EXPECT_EQ(rect.anchoredPosition(), Vector2(35.0f, -40.0f));
    // The portrait canvas is 1080 x 1920, so its top right corner is (540, 960) from the centre
    // and the element ends at (575, 920).
    EXPECT_EQ(object.transform().localPosition(), Vector3(540.0f + 35.0f, 960.0f - 40.0f, 0.0f));
}

TEST(RectTransform, ReadsItsAnchorByNameAndRefusesAnUnknownOne) {
    // A missing anchor leaves the centre one. Names must match exactly: "Top" with a capital is
    // refused like a word that is no anchor. In the refused rows only the failing field is
    // checked.
    const struct {
        const char* settings;
        Anchor anchor;
        const char* failingField;
    } cases[] = {
        {R"({"width": 120, "height": 120})", Anchor::Center, nullptr},
        {R"({"anchor": "top-right"})", Anchor::TopRight, nullptr},
        {R"({"anchor": "stretch"})", Anchor::Stretch, nullptr},
        {R"({"anchor": "middle"})", Anchor::Center, "anchor"},
        {R"({"anchor": "Top"})", Anchor::Center, "anchor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Scene scene;
        RectTransform& rect = scene.CreateGameObject("Element").AddComponent<RectTransform>();
        const JsonDocument settings = Json::Parse(c.settings);
        SettingsReader reader(
            settings, "scenes/Main.json", "Element.RectTransform", [](std::string_view) { return nullptr; },
            scene.assets());
        // Both outcomes are checked against the row: an accepted row must name no failing field,
        // and a refused one must throw an error naming it.
        try {
            rect.Deserialize(reader);
            EXPECT_EQ(c.failingField, nullptr) << "the settings were accepted";
            EXPECT_EQ(rect.anchor(), c.anchor);
        } catch (const ContentError& error) {
            // This has to stop the test, because a null field name must not be added to the string
            // below.
            ASSERT_NE(c.failingField, nullptr) << error.what();
            EXPECT_EQ(error.field(), std::string("Element.RectTransform.") + c.failingField);
        }
    }
}

}  // namespace
}  // namespace engine
