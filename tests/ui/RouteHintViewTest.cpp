// SPDX-License-Identifier: MIT
#include "ui/RouteHintView.hpp"

#include "app/RootEntity.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/MainScene.hpp"
#include "ui/GameInfoView.hpp"
#include "ui/TutorView.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector2;

// Boots a fresh scene for each pairing of three screen shapes with three game states and checks
// where the SHOW ME button ends up. Collect walks the canvas hierarchy and gathers the world
// rectangles of what the player can see outside the hint, and Overlap then tests each of them
// against the button. The same pass holds the button inside a scaled margin of the canvas and
// checks its label. The rectangles mean something only after the state is applied, the button is
// shown and a frame has run, in that order.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: spans 0
    // to 10 and 10 to 20 fail on 10 < 10.
    return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && a.y() < b.y() + b.height() &&
           b.y() < a.y() + a.height();
}

// Every shown image and text of the display outside the route hint, by name.
void Collect(const engine::GameObject& object, const engine::GameObject& skip,
             std::vector<std::pair<std::string, engine::Rect>>& into) {
    // Returning before the loop over the children leaves out the whole subtree, not just this one
    // object.
    if (&object == &skip || !object.activeInHierarchy()) {
        return;
    }
    const auto* rect = object.GetComponent<engine::RectTransform>();
    const auto* image = object.GetComponent<engine::Image>();
    const auto* text = object.GetComponent<engine::Text>();
    // Only what can be seen counts: an image with zero alpha or an empty text takes up no room
    // here.
    if (rect && ((image && image->color().a > 0.0f) || (text && !text->text().empty()))) {
        into.emplace_back(object.name(), rect->worldRect());
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        Collect(object.transform().GetChild(i).gameObject(), skip, into);
    }
}

TEST(RouteHintView, ShowMeStandsClearOfTheDisplayAndInsideTheSafeMarginInEveryShape) {
    const struct {
        const char* name;
        Vector2 size;
    } shapes[] = {{"portrait", {1080.0f, 1920.0f}}, {"landscape", {1920.0f, 1080.0f}}, {"square", {1280.0f, 1280.0f}}};
    for (const auto& shape : shapes) {
        for (const GameState state : {GameState::START, GameState::PLAY, GameState::GAMEOVER}) {
            SCOPED_TRACE(std::string(shape.name) + " in " + std::string(GameStateName(state)));
            test::MainScene game;
            // The resolution is set before booting, so the scene starts in the shape under test.
            engine::Screen::SetResolution(static_cast<int>(shape.size.x), static_cast<int>(shape.size.y));
            game.Boot();
            const RootEntity::ctx& widgets = game.enterPoint().root()->rootEntity()->startUpReferences();
            RouteHintView& view = *widgets.tutor->routeHint();
            // The display as the player sees it in that state, with the button up.
            widgets.gameInfoView->ReactGameState(state);
            view.SetShowMe(true);
            game.scene().Tick();

            const engine::GameObject& button = view.showMeWidget()->gameObject();
            const engine::Rect rect = button.GetComponent<engine::RectTransform>()->worldRect();
            std::vector<std::pair<std::string, engine::Rect>> shown;
            Collect(widgets.canvas->gameObject(), view.gameObject(), shown);
            // With an empty list the loop below would pass without comparing anything.
            ASSERT_FALSE(shown.empty());
            for (const auto& [name, other] : shown) {
                EXPECT_FALSE(Overlap(rect, other)) << "SHOW ME on " << name;
            }
            const engine::GameObject& canvas = widgets.canvas->gameObject();
            const engine::Rect screen = canvas.GetComponent<engine::RectTransform>()->worldRect();
            // The margin is 48 canvas units turned into screen units, less half a unit of slack: a
            // scale factor of 0.5 gives 23.5.
            const float margin = 48.0f * canvas.GetComponent<engine::Canvas>()->scaleFactor() - 0.5f;
            EXPECT_GE(rect.x(), screen.x() + margin);
            EXPECT_GE(rect.y(), screen.y() + margin);
            EXPECT_LE(rect.x() + rect.width(), screen.x() + screen.width() - margin);
            EXPECT_LE(rect.y() + rect.height(), screen.y() + screen.height() - margin);
            // Readable: its label is on it, at the size of the display's other button labels.
            const auto* label = button.transform().GetChild(0).gameObject().GetComponent<engine::Text>();
            // This must stop the test, since the next lines dereference the label.
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), "SHOW ME");
            EXPECT_GE(label->fontSize(), 56.0f);
        }
    }
}

}  // namespace
}  // namespace Pellworth
