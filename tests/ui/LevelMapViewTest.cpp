// SPDX-License-Identifier: MIT
// The map of levels in the real main scene, for a player who has reached level 500: only the rows
// in view have cells, the wheel, the keys and a finger scroll them, a drag presses no cell, and a
// tap on a cell plays that level.

#include "ui/LevelMapView.hpp"

#include "engine/core/RecordingHaptics.hpp"
#include "engine/input/Key.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "model/LevelMapRecord.hpp"
#include "model/PlayerData.hpp"
#include "run/LayoutSnapshot.hpp"
#include "ui/HudScene.hpp"
#include "ui/MenuScreen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::Key;
using engine::Vector2;

constexpr int kFurthest = 499;
constexpr int kCurrent = 249;

class LevelMapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        hud.game.services().haptics = haptics;
        hud.game.store().SetString(LevelMapRecord::kKey, R"({"furthest":499})");
        hud.Boot(R"({"level":249,"levelCounter":260,"coins":0})");
        map = dynamic_cast<LevelMapView*>(MenuScreen::Find(hud.game.scene(), "map"));
        ASSERT_NE(map, nullptr);
        Tap(*ButtonCentre("map"));
        ASSERT_TRUE(map->isOpen());
    }

    engine::Scene& scene() { return hud.game.scene(); }

    // The centre of the shown button of that name, in screen pixels.
    std::optional<Vector2> ButtonCentre(const std::string& name) {
        std::optional<Vector2> found;
        const std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& object) {
            if (found || !object.activeInHierarchy()) {
                return;
            }
            if (object.name() == name && object.GetComponent<engine::Button>()) {
                found = object.GetComponent<engine::RectTransform>()->worldRect().center();
                return;
            }
            for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
                walk(object.transform().GetChild(i).gameObject());
            }
        };
        for (engine::GameObject* root : scene().rootObjects()) {
            walk(*root);
        }
        return found;
    }

    void Tap(Vector2 at) {
        hud.fingers->Press(0, at);
        scene().Tick();
        hud.fingers->Release(0);
        scene().Tick();
    }

    // A finger pressed at `from`, moved through each offset from there in steps of 20 pixels, and
    // lifted.
    void Drag(Vector2 from, const std::vector<Vector2>& through) {
        hud.fingers->Press(0, from);
        scene().Tick();
        Vector2 at = from;
        for (const Vector2 offset : through) {
            const Vector2 to = from + offset;
            const int steps = std::max(1, static_cast<int>(glm::distance(at, to) / 20.0f));
            const Vector2 start = at;
            for (int i = 1; i <= steps; ++i) {
                at = start + (to - start) * (static_cast<float>(i) / static_cast<float>(steps));
                hud.fingers->Move(0, at);
                scene().Tick();
            }
        }
        hud.fingers->Release(0);
        scene().Tick();
    }

    int FirstShown() const { return map->ShownLevels().front(); }
    int LastShown() const { return map->ShownLevels().back(); }

    test::Hud hud;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    LevelMapView* map = nullptr;
};

TEST_F(LevelMapViewTest, OpensOnTheCurrentLevelWithCellsForTheRowsInViewOnly) {
    const std::vector<int> shown = map->ShownLevels();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), kCurrent), shown.end());
    EXPECT_LT(FirstShown(), kCurrent);
    EXPECT_GT(LastShown(), kCurrent);
    // Whole rows in order, a screenful and no more.
    EXPECT_EQ(map->columns(), 5);
    EXPECT_EQ(shown.size() % 5, 0u);
    EXPECT_EQ(LastShown() - FirstShown() + 1, static_cast<int>(shown.size()));
    EXPECT_LE(map->cellCount(), 50u);
    // Each cell a player sees names its level and can be pressed by that name.
    const auto cell = ButtonCentre("mapLevel250");
    ASSERT_TRUE(cell.has_value());
    EXPECT_FALSE(ButtonCentre("mapLevel1").has_value());
    EXPECT_FALSE(ButtonCentre("mapLevel500").has_value());
    EXPECT_EQ(haptics->played().size(), 1u) << "opening the map is felt";

    // The trace's layout lists the cells shown, with their numbers, each below the title's bar.
    engine::JsonDocument layout = engine::JsonDocument::object();
    LayoutSnapshot().Describe(scene(), layout);
    std::vector<std::string> cells;
    float barBottom = 0.0f;
    for (const engine::JsonDocument& item : layout.at("items")) {
        if (item.value("name", "") == "bar") {
            barBottom = item.at("rect").at(1).get<float>();
        }
    }
    ASSERT_GT(barBottom, 1500.0f);
    for (const engine::JsonDocument& item : layout.at("items")) {
        const std::string name = item.value("name", "");
        if (name.rfind("mapLevel", 0) == 0 && item.value("kind", "") != "text") {
            cells.push_back(name);
            const auto& rect = item.at("rect");
            EXPECT_LT(rect.at(1).get<float>() + rect.at(3).get<float>() * 0.5f, barBottom) << name;
            EXPECT_GT(rect.at(1).get<float>(), 0.0f) << name;
        }
        if (name == "number" && item.value("text", "") == "250") {
            cells.push_back("250");
        }
    }
    EXPECT_EQ(cells.size(), shown.size() + 1);
    EXPECT_NE(std::find(cells.begin(), cells.end(), "250"), cells.end());
}

TEST_F(LevelMapViewTest, TheWheelAndTheKeysScrollByRowsAndPages) {
    const int rows = static_cast<int>(map->ShownLevels().size()) / map->columns();
    struct Case {
        const char* name;
        std::function<void(engine::ScriptInputSource&)> input;
        std::function<int(int first, int last)> expectFirst;  // from the first and last shown before
    };
    const Case cases[] = {
        {"a wheel notch toward the player", [](auto& in) { in.Scroll(-1.0f); }, [](int f, int) { return f + 5; }},
        {"a wheel notch away", [](auto& in) { in.Scroll(1.0f); }, [](int f, int) { return f - 5; }},
        {"Down", [](auto& in) { in.PressKey(Key::Down); }, [](int f, int) { return f + 5; }},
        {"Up", [](auto& in) { in.PressKey(Key::Up); }, [](int f, int) { return f - 5; }},
        {"Page Down", [](auto& in) { in.PressKey(Key::PageDown); }, [rows](int f, int) { return f + 5 * (rows - 1); }},
        {"Page Up", [](auto& in) { in.PressKey(Key::PageUp); }, [rows](int f, int) { return f - 5 * (rows - 1); }},
        {"Home", [](auto& in) { in.PressKey(Key::Home); }, [](int, int) { return 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->Close();
        map->Open();
        const int first = FirstShown();
        c.input(*hud.fingers);
        scene().Tick();
        EXPECT_EQ(FirstShown(), c.expectFirst(first, LastShown()));
        EXPECT_LE(map->cellCount(), 50u);
    }
    hud.fingers->PressKey(Key::End);
    scene().Tick();
    EXPECT_EQ(LastShown(), kFurthest);
    EXPECT_TRUE(ButtonCentre("mapLevel500").has_value());
    EXPECT_FALSE(ButtonCentre("mapLevel250").has_value());
    EXPECT_LE(map->cellCount(), 50u);
}

TEST_F(LevelMapViewTest, ADragScrollsTheGridAndPressesNoCell) {
    const int first = FirstShown();
    const Vector2 from = *ButtonCentre("mapLevel250");
    // Up the screen by two and a half rows: the levels further on come into view.
    Drag(from, {{0.0f, 540.0f}});
    EXPECT_TRUE(map->isOpen());
    EXPECT_EQ(hud.root->levelIndex()->Value(), kCurrent);
    EXPECT_GE(FirstShown(), first + 10);
    // The flick glides on; a tap stops it there and plays nothing.
    const int gliding = FirstShown();
    scene().Tick();
    Tap(*ButtonCentre("mapLevel" + std::to_string(LastShown() + 1)));
    EXPECT_TRUE(map->isOpen());
    EXPECT_EQ(hud.root->levelIndex()->Value(), kCurrent);
    const int settled = FirstShown();
    EXPECT_GE(settled, gliding);
    for (int frame = 0; frame < 60; ++frame) {
        scene().Tick();
    }
    EXPECT_EQ(FirstShown(), settled);

    // Down past the top: the grid stops at the first level.
    hud.fingers->PressKey(Key::Home);
    scene().Tick();
    Drag(*ButtonCentre("mapLevel13"), {{0.0f, -600.0f}});
    for (int frame = 0; frame < 120; ++frame) {
        scene().Tick();
    }
    EXPECT_EQ(FirstShown(), 0);
    EXPECT_TRUE(map->isOpen());
    EXPECT_EQ(hud.root->levelIndex()->Value(), kCurrent);

    // Away and back to the cell it began on: still a drag, not a press of that cell.
    const Vector2 cell = *ButtonCentre("mapLevel8");
    Drag(cell, {{0.0f, 300.0f}, {0.0f, 0.0f}});
    EXPECT_TRUE(map->isOpen());
    EXPECT_EQ(hud.root->levelIndex()->Value(), kCurrent);
}

TEST_F(LevelMapViewTest, ATapOnACellClosesTheMapAndPlaysThatLevel) {
    const std::size_t felt = haptics->played().size();
    Tap(*ButtonCentre("mapLevel240"));
    EXPECT_FALSE(map->isOpen());
    EXPECT_EQ(hud.root->levelIndex()->Value(), 239);
    EXPECT_EQ(hud.root->gameState()->Value(), GameState::START);
    EXPECT_EQ(PlayerData::FromJson(hud.game.store().GetString("saved")).level, 239);
    EXPECT_EQ(haptics->played().size(), felt + 1) << "playing from the map is felt";
    // The furthest level stays, so the map still reaches level 500.
    Tap(*ButtonCentre("map"));
    hud.fingers->PressKey(Key::End);
    scene().Tick();
    EXPECT_TRUE(ButtonCentre("mapLevel500").has_value());
}

}  // namespace
}  // namespace Pellworth
