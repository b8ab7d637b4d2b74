// SPDX-License-Identifier: MIT
#include "engine/ui/EventSystem.hpp"

#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// A 1080 x 1920 screen whose canvas holds a panel in the middle with a button on it, and a label
// that lets fingers through. Canvas units are pixels, the canvas centre is (540, 960).
class EventSystemTest : public ::testing::Test {
protected:
    // Scene members are built before this body runs, so the fingers source already exists although
    // it is declared after the scene. The panel hangs from the canvas and the button from the
    // panel, so a point on the button lies on both. The two Image components make panel and button
    // catch fingers, while the label has only a Text, which does not.
    EventSystemTest() {
        scene.input().SetSource(fingers);
        scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
        GameObject& canvasObject = scene.CreateGameObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        panel = &Element("Panel", canvasObject, {0.0f, 0.0f}, {600.0f, 600.0f});
        panel->AddComponent<Image>();
        button = &Element("Button", *panel, {0.0f, 100.0f}, {200.0f, 100.0f});
        button->AddComponent<Image>();
        // The listener captures the fixture and counts only while its handle lives, so the handle
        // is a member and not a local of this constructor.
        clicks = button->AddComponent<Button>().AddListener([this] { ++clickCount; });
        label = &Element("Label", canvasObject, {0.0f, -700.0f}, {400.0f, 100.0f});
        label->AddComponent<Text>();
    }

    // The position runs from the parent's centre to the element's centre, since a RectTransform
    // that is given no anchor uses the centre one. The button at (0, 100) in a panel at (0, 0)
    // therefore has its centre at screen point (540, 1060).
    GameObject& Element(const char* name, GameObject& parent, Vector2 at, Vector2 size) {
        GameObject& object = scene.CreateGameObject(name, &parent.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return object;
    }

    Scene scene;
    std::shared_ptr<ScriptInputSource> fingers = std::make_shared<ScriptInputSource>();
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    GameObject* label = nullptr;
    Subscription clicks;
    int clickCount = 0;

    // The button spans x 440 to 640 and y 1010 to 1110, and the panel x 240 to 840 and y 660 to
    // 1260. So the first point is on both, the second is on the panel but below the button, the
    // third is the label's centre at 960 - 700, and the last misses everything.
    static constexpr Vector2 kOnButton{540.0f, 1060.0f};
    static constexpr Vector2 kOnPanel{540.0f, 760.0f};
    static constexpr Vector2 kOnLabel{540.0f, 260.0f};
    static constexpr Vector2 kOutside{100.0f, 1800.0f};
};

TEST_F(EventSystemTest, APressAndLiftOnAButtonSelectsAndClicksItOnce) {
    fingers->Press(0, kOnButton);
    scene.Tick();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_EQ(EventSystem::currentSelectedGameObject().get(), button);
    EXPECT_EQ(clickCount, 0) << "a button clicks when the finger comes up";

    // The lift is acted on in the next tick, and the tick after that shows that one lift is not
    // counted twice.
    fingers->Release(0);
    scene.Tick();
    EXPECT_EQ(clickCount, 1);
    scene.Tick();
    EXPECT_EQ(clickCount, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0)) << "a lifted finger is over nothing";
}

TEST_F(EventSystemTest, WhereAFingerGoesDownDecidesWhatItIsOverAndWhatIsSelected) {
    struct Case {
        const char* name;
        Vector2 point;
        bool over;
        bool selected;
    };
    const Case cases[] = {
        {"a button", kOnButton, true, true},
        {"a panel under no button", kOnPanel, true, false},
        {"a label that lets fingers through", kOnLabel, false, false},
        {"empty screen", kOutside, false, false},
    };
    for (const Case& c : cases) {
        // With the button selected beforehand, a row that expects no selection proves that the
        // press cleared it, not merely that nothing had been selected yet.
        SCOPED_TRACE(c.name);
        // Each press starts from a selected button, as after a click.
        EventSystem::current()->SetSelectedGameObject(button);
        // Finger 3 is used instead of 0, so the answers must follow the finger's own number.
        fingers->Press(3, c.point);
        scene.Tick();
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(3), c.over);
        EXPECT_EQ(EventSystem::currentSelectedGameObject() != nullptr, c.selected);
        // Lifting before the next row makes every row a fresh press. Only the first row goes down
        // and up on the button, hence the single click after the loop.
        fingers->Release(3);
        scene.Tick();
    }
    EXPECT_EQ(clickCount, 1);
}

TEST_F(EventSystemTest, ALiftAwayFromTheButtonOrAHiddenButtonClicksNothing) {
    fingers->Press(0, kOnButton);
    scene.Tick();
    // The press started on the button, but the finger is over empty screen when it comes up, and
    // both ends must be on the button for a click.
    fingers->Move(0, kOutside);
    scene.Tick();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    fingers->Release(0);
    scene.Tick();
    EXPECT_EQ(clickCount, 0);

    // A hidden button leaves the raycast altogether, so the panel becomes the first hit at the
    // same point. A press on the panel selects nothing.
    button->SetActive(false);
    fingers->Press(0, kOnButton);
    scene.Tick();
    EXPECT_EQ(EventSystem::RaycastAll(kOnButton).front(), panel) << "the panel under it takes the finger";
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    fingers->Release(0);
    scene.Tick();
    EXPECT_EQ(clickCount, 0);
}

TEST_F(EventSystemTest, TheTopmostElementComesFirst) {
    // The raycast is asked without a tick before it. The label is elsewhere and the canvas itself
    // is no hit, which leaves exactly two, the child in front of its parent.
    const auto hits = EventSystem::RaycastAll(kOnButton);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], button);
    EXPECT_EQ(hits[1], panel);
}

TEST_F(EventSystemTest, AButtonDestroyedWhileHeldIsNotClicked) {
    fingers->Press(0, kOnButton);
    scene.Tick();
    // The destroy takes effect in the tick that follows, while the finger is still down. From then
    // on the fixture's button pointer must not be followed, so the rest looks only at the count
    // and the selection.
    Destroy(*button);
    scene.Tick();
    fingers->Release(0);
    scene.Tick();
    EXPECT_EQ(clickCount, 0);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST(EventSystem, WithoutOneNothingIsEverOverTheUserInterface) {
    Scene scene;
    auto fingers = std::make_shared<ScriptInputSource>();
    scene.input().SetSource(fingers);
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = scene.CreateGameObject("Panel", &canvas.transform());
    // The panel fills the whole 1080 x 1920 screen and has an Image, so the press would land on it
    // if an event system were there. The static questions answer null or false without one.
    panel.AddComponent<RectTransform>().SetSizeDelta({1080.0f, 1920.0f});
    panel.AddComponent<Image>();

    fingers->Press(0, {540.0f, 960.0f});
    scene.Tick();
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

// A restart button held at the top right corner of a display stretched over the canvas, as the
// game's top bar is, on a canvas at least 1280 units high.
TEST(EventSystemAnchors, AClickOnACornerButtonInALandscapeWindowHitsIt) {
    Scene scene;
    auto fingers = std::make_shared<ScriptInputSource>();
    scene.input().SetSource(fingers);
    scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>().SetMinimumHeight(1280.0f);
    GameObject& display = scene.CreateGameObject("HUD", &canvasObject.transform());
    display.AddComponent<RectTransform>().SetAnchor(Anchor::Stretch);
    GameObject& restart = scene.CreateGameObject("restart", &display.transform());
    auto& rect = restart.AddComponent<RectTransform>();
    rect.SetSizeDelta({120.0f, 120.0f});
    rect.SetAnchor(Anchor::TopRight);
    // The offset runs from the corner to the button's centre: 48 units of margin plus half of 120
    // gives 108, negative because the button lies left of and below the corner.
    rect.SetAnchoredPosition({-108.0f, -108.0f});
    restart.AddComponent<Image>();
    int clicks = 0;
    const Subscription listening = restart.AddComponent<Button>().AddListener([&clicks] { ++clicks; });
    // This tick lays everything out for the window as it was, so the first press below has an old
    // layout to be wrong about.
    scene.Tick();

    // The window turns landscape and the finger comes down in the same frame: the button is 40.5
    // pixels (48 units) in from the top right corner, 101.25 pixels (120 units) wide.
    Screen::SetResolution(1920, 1080);
    // The button spans x 1778.25 to 1879.5 and y 938.25 to 1039.5. The second point, (1779, 939),
    // is inside by 0.75 pixels, and the third, at x 1900, is past the right edge. The last uses a
    // scale of 1080 / 1920 = 0.5625 and lands at (1203, 1019.25), far to the left.
    const struct {
        const char* where;
        Vector2 point;
        int clicks;
    } cases[] = {
        {"the button's centre", {1920.0f - 40.5f - 50.6f, 1080.0f - 40.5f - 50.6f}, 1},
        {"just inside its lower left corner", {1920.0f - 141.0f, 1080.0f - 141.0f}, 1},
        {"the margin beside it", {1920.0f - 20.0f, 1080.0f - 90.0f}, 0},
        {"where a portrait column would have put it", {960.0f + 432.0f * 0.5625f, 540.0f + 852.0f * 0.5625f}, 0},
    };
    // Only the first row presses in the same frame as the resize; the later ones find the new
    // layout in place. The count starts at zero for each row, so a stray click cannot carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        clicks = 0;
        fingers->Press(0, c.point);
        scene.Tick();
        fingers->Release(0);
        scene.Tick();
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
}  // namespace engine
