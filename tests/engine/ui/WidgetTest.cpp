// SPDX-License-Identifier: MIT
#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Setting the same words again stays silent, while clearing them to an empty string counts as a
// change. The watch handle is held to the end, as the subscription lasts only as long as it does.
TEST(Text, TellsItsWatchersOnlyOfRealChanges) {
    Scene scene;
    Text& text = scene.CreateGameObject("Label").AddComponent<Text>();
    std::vector<std::string> seen;
    const Subscription watch =
        text.textChanged().Subscribe([&seen](const std::string& value) { seen.push_back(value); });

    text.SetText("SWIPE TO DRAW");
    text.SetText("SWIPE TO DRAW");
    text.SetText("");
    EXPECT_EQ(seen, (std::vector<std::string>{"SWIPE TO DRAW", ""}));
    EXPECT_FALSE(text.raycastTarget()) << "labels let fingers through";
}

TEST(Text, ReadsHowManyLinesItMayBreakOntoAndRefusesAnyOutsideOneToItsMost) {
    // Whole numbers from 1 to 4 are accepted, and a missing entry leaves 1. The refused rows sit
    // just outside both ends, plus a fraction that lies within the range but is not whole. Their
    // maxLines value is not looked at.
    const struct {
        const char* settings;
        int maxLines;
        bool accepted;
    } cases[] = {
        {R"({"text": "HI"})", 1, true},
        {R"({"maxLines": 2})", 2, true},
        {R"({"maxLines": 4})", 4, true},
        {R"({"maxLines": 0})", 1, false},
        {R"({"maxLines": 5})", 1, false},
        {R"({"maxLines": 1.5})", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Scene scene;
        Text& text = scene.CreateGameObject("Label").AddComponent<Text>();
        const JsonDocument settings = Json::Parse(c.settings);
        SettingsReader reader(
            settings, "scenes/Main.json", "Label.Text", [](std::string_view) { return nullptr; }, scene.assets());
        try {
            text.Deserialize(reader);
            EXPECT_TRUE(c.accepted) << "the settings were accepted";
            EXPECT_EQ(text.maxLines(), c.maxLines);
        } catch (const ContentError& error) {
            // A refused row must fail on this very entry, so an error about something else in the
            // settings does not pass.
            EXPECT_FALSE(c.accepted) << error.what();
            EXPECT_EQ(error.field(), "Label.Text.maxLines");
        }
    }
}

// Click is called five times. The second finds the button switched off and the third finds it
// hidden, so neither counts. The first, fourth and fifth do, but the fifth comes after the
// listener's handle has gone, which is why the listener hears 2 and the button counts 3.
TEST(Button, AHiddenOrSwitchedOffButtonIgnoresClicks) {
    Scene scene;
    GameObject& object = scene.CreateGameObject("Button");
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    {
        const Subscription listener = button.AddListener([&clicks] { ++clicks; });
        button.Click();
        button.SetInteractable(false);
        button.Click();
        button.SetInteractable(true);
        object.SetActive(false);
        button.Click();
        object.SetActive(true);
        button.Click();
    }
    button.Click();  // the listener's handle is gone
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button.clickCount(), 3);
}

TEST(HorizontalLayoutGroup, LaysItsShownChildrenOutFromTheLeftInset) {
    Scene scene;
    GameObject& row = scene.CreateGameObject("Row");
    row.AddComponent<RectTransform>().SetSizeDelta({300.0f, 100.0f});
    HorizontalLayoutGroup& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.padding().left = 10;
    layout.SetSpacing(5.0f);
    std::vector<RectTransform*> children;
    // The widths differ so that a mix-up between children, or space left for the hidden middle
    // one, would show in the positions.
    for (const float width : {40.0f, 60.0f, 80.0f}) {
        RectTransform& child = scene.CreateGameObject("Child", &row.transform()).AddComponent<RectTransform>();
        child.SetSizeDelta({width, 20.0f});
        children.push_back(&child);
    }
    children[1]->gameObject().SetActive(false);

    scene.Tick();
    // The row runs from -150 to 150: 10 of inset, then 40 wide, 5 apart, then 80 wide.
    EXPECT_EQ(children[0]->anchoredPosition(), Vector2(-150.0f + 10.0f + 20.0f, 0.0f));
    // The hidden child takes neither its 60 units nor a gap, so the last one's centre is at -55.
    // Counting it would move that centre 65 units to the right.
    EXPECT_EQ(children[2]->anchoredPosition(), Vector2(-150.0f + 10.0f + 40.0f + 5.0f + 40.0f, 0.0f));

    // The padding is changed in place through a reference, with no setter to announce it, so the
    // layout has to pick up the new value by itself in the next tick.
    layout.padding().left += 1;
    scene.Tick();
    EXPECT_EQ(children[0]->anchoredPosition().x, -150.0f + 11.0f + 20.0f);
}

}  // namespace
}  // namespace engine
