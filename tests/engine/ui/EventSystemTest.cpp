#include "engine/ui/EventSystem.hpp"

#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Scene.hpp"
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
    EventSystemTest() {
        scene.input().SetSource(fingers);
        scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
        GameObject& canvasObject = scene.CreateGameObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        panel = &Element("Panel", canvasObject, {0.0f, 0.0f}, {600.0f, 600.0f});
        panel->AddComponent<Image>();
        button = &Element("Button", *panel, {0.0f, 100.0f}, {200.0f, 100.0f});
        button->AddComponent<Image>();
        clicks = button->AddComponent<Button>().AddListener([this] { ++clickCount; });
        label = &Element("Label", canvasObject, {0.0f, -700.0f}, {400.0f, 100.0f});
        label->AddComponent<Text>();
    }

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
        SCOPED_TRACE(c.name);
        // Each press starts from a selected button, as after a click.
        EventSystem::current()->SetSelectedGameObject(button);
        fingers->Press(3, c.point);
        scene.Tick();
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(3), c.over);
        EXPECT_EQ(EventSystem::currentSelectedGameObject() != nullptr, c.selected);
        fingers->Release(3);
        scene.Tick();
    }
    EXPECT_EQ(clickCount, 1);
}

TEST_F(EventSystemTest, ALiftAwayFromTheButtonOrAHiddenButtonClicksNothing) {
    fingers->Press(0, kOnButton);
    scene.Tick();
    fingers->Move(0, kOutside);
    scene.Tick();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    fingers->Release(0);
    scene.Tick();
    EXPECT_EQ(clickCount, 0);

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
    const auto hits = EventSystem::RaycastAll(kOnButton);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], button);
    EXPECT_EQ(hits[1], panel);
}

TEST_F(EventSystemTest, AButtonDestroyedWhileHeldIsNotClicked) {
    fingers->Press(0, kOnButton);
    scene.Tick();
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
    panel.AddComponent<RectTransform>().SetSizeDelta({1080.0f, 1920.0f});
    panel.AddComponent<Image>();

    fingers->Press(0, {540.0f, 960.0f});
    scene.Tick();
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace engine
