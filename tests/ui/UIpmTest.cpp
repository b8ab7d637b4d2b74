// SPDX-License-Identifier: MIT
#include "ui/UIpm.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GameTestScene.hpp"
#include "ui/CanvasTextView.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Pellworth {
namespace {

// The floating-label presenter on a canvas, with the shipped label template and, unless told
// otherwise, a camera looking down +z from the origin.
struct Labels {
    // The canvas has to exist before the presenter, whose context takes the address of its
    // transform. Passing false leaves the scene without a camera.
    explicit Labels(bool withCamera = true) {
        canvas = &world.scene().CreateGameObject("Canvas").AddComponent<engine::Canvas>();
        if (withCamera) {
            world.scene().CreateGameObject("Camera").AddComponent<engine::Camera>();
        }
        pm = std::make_shared<UIpm>(UIpm::Ctx{.Destroy = destroy,
                                              .Canvas = &canvas->transform(),
                                              .View = world.content().prefabs->canvasTextView,
                                              .ShowCanvasText = show});
    }

    engine::GameObject& Label(std::size_t i) const { return *pm->labels().at(i); }
    engine::Text& LabelText(std::size_t i) const { return *Label(i).GetComponent<engine::Text>(); }

    test::GameTestScene world;
    engine::Canvas* canvas = nullptr;
    // The trigger and the event are created by their initialisers, before the constructor body
    // hands them to the presenter. The presenter is declared last and is therefore the first
    // member destroyed, while the scene and both of these still exist.
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> destroy = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> show =
        std::make_shared<Tamber::Reactive::ReactiveEvent<CnavasTextObject>>(CnavasTextObject({0, 0, 10}, "old"));
    std::shared_ptr<UIpm> pm;
};

TEST(UIpm, ALabelShowsItsTextWithADashWhereThePointIsOnTheScreen) {
    Labels labels;
    EXPECT_TRUE(labels.pm->labels().empty()) << "a request made before is not replayed";

    const engine::Vector3 point{2.0f, 1.0f, 10.0f};
    labels.show->Notify(CnavasTextObject(point, "3"));
    ASSERT_EQ(labels.pm->labels().size(), 1u);
    EXPECT_EQ(labels.LabelText(0).text(), "-3");
    EXPECT_EQ(labels.Label(0).transform().parent(), &labels.canvas->transform());
    // The expected place is the camera's own projection of the point, and only x and y are
    // compared.
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(point);
    EXPECT_NEAR(labels.Label(0).transform().position().x, screen.x, 1e-3f);
    EXPECT_NEAR(labels.Label(0).transform().position().y, screen.y, 1e-3f);
}

TEST(UIpm, WithoutACameraARequestMakesNothing) {
    Labels labels(false);
    labels.show->Notify(CnavasTextObject({0, 0, 10}, "3"));
    EXPECT_TRUE(labels.pm->labels().empty());
}

TEST(UIpm, ALabelWaitsThenFadesAndRisesEveryFrame) {
    Labels labels;
    labels.show->Notify(CnavasTextObject({0, 0, 10}, "5"));
    const float alpha = labels.LabelText(0).color().a;
    const float height = labels.Label(0).transform().position().y;
    // The 50 ms pause holds the label still for the frames it spans; then the fade begins.
    int still = 0;
    // The limit of 10 frames ends the loop if the fade fails to begin. The frame that first
    // changes the alpha is counted too, so a result of 3 means two frames without change.
    while (labels.LabelText(0).color().a == alpha && still < 10) {
        labels.world.scene().Tick();
        ++still;
    }
    EXPECT_EQ(still, 3) << "a request made between frames fades from the third 1/60 s frame on";
    const float first = labels.LabelText(0).color().a;
    // One fading frame multiplies the alpha by 1 - 2/60, about 0.967, rather than subtracting a
    // fixed amount: a label starting at 1 has about 0.934 after two.
    EXPECT_NEAR(first, alpha * (1.0f - 2.0f / 60.0f), 1e-5f);
    EXPECT_NEAR(labels.Label(0).transform().position().y, height + 2.5f, 1e-3f);
    float expectedAlpha = first;
    float expectedHeight = height + 2.5f;
    // The expected values are carried forward from frame to frame, so a skipped or doubled step
    // shows up in the frame where it happens.
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        labels.world.scene().Tick();
        expectedAlpha *= 1.0f - 2.0f / 60.0f;
        expectedHeight += 2.5f;
        EXPECT_NEAR(labels.LabelText(0).color().a, expectedAlpha, 1e-5f);
        EXPECT_NEAR(labels.Label(0).transform().position().y, expectedHeight, 1e-3f);
    }
}

TEST(UIpm, ALabelDestroyedWhileFadingStopsAndATeardownClearsThemAll) {
    Labels labels;
    for (int i = 0; i < 3; ++i) {
        labels.show->Notify(CnavasTextObject({0, 0, 10}, "1"));
    }
    // Fading starts in the third frame, so after five all three labels are in the middle of it.
    for (int frame = 0; frame < 5; ++frame) {
        labels.world.scene().Tick();
    }
    engine::Destroy(labels.Label(1));
    labels.world.scene().Tick();
    labels.world.scene().Tick();
    // The list keeps its entry for the destroyed label, so the index is still valid and the
    // reference just reports that its object is gone.
    EXPECT_FALSE(labels.pm->labels()[1].alive());

    labels.destroy->Notify();
    labels.world.scene().Tick();
    EXPECT_TRUE(labels.pm->labels().empty());
    // An empty list alone would not show that the label objects are gone, so the canvas is checked
    // for leftover children as well.
    EXPECT_EQ(labels.canvas->transform().childCount(), 0u);
}

}  // namespace
}  // namespace Pellworth
