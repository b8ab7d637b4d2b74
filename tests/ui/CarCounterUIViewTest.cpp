// SPDX-License-Identifier: MIT
#include "ui/CarCounterUIView.hpp"

#include "engine/render/AnimationPoses.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GameTestScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Pellworth {
namespace {

// The shipped car-counter label on a canvas, bound to a stand-in leader car in front of a camera.
struct Counter {
    // Default member initialisers run before this body, so the properties and triggers already
    // exist when they are handed to the view. The view and the fixture share them, which lets a
    // test drive the view by changing them here.
    Counter() {
        canvas = &world.scene().CreateGameObject("Canvas").AddComponent<engine::Canvas>();
        world.scene().CreateGameObject("Camera").AddComponent<engine::Camera>();
        car = &world.scene().CreateGameObject("Car").transform();
        car->SetPosition({1.0f, 0.0f, 12.0f});
        engine::GameObject& label = engine::Instantiate(*world.content().prefabs->carCounter, &canvas->transform());
        view = label.GetComponent<CarCounterUIView>();
        view->SetMain(CarCounterUIView::ctx{.gameState = state,
                                            .mainCar = car,
                                            .carsCount = cars,
                                            .startMoving = startMoving,
                                            .finished = finished,
                                            .canvas = &canvas->transform()});
    }

    engine::Vector2 Anchored() const { return view->GetComponent<engine::RectTransform>()->anchoredPosition(); }

    // Where the label belongs for the car's place on the screen now.
    engine::Vector2 Expected() const {
        const engine::Camera& camera = *engine::Camera::main();
        // Reads the car's position at the time of the call, so compare it with the label only
        // after the view has had its chance to follow.
        const engine::Vector3 s = camera.WorldToScreenPoint(car->position());
        const engine::RectTransform& area = *canvas->GetComponent<engine::RectTransform>();
        const engine::Vector2 size = area.sizeDelta();
        // Screen pixels are scaled to canvas units, then shifted by half the canvas size so that
        // zero is the middle, and the label's offset is added last. With a canvas 1080 wide and a
        // camera 540 pixels wide, s.x = 405 gives 405 * 2 - 540 = 270 before the offset.
        return {s.x * (area.rect().width() / static_cast<float>(camera.pixelWidth())) - size.x * 0.5f +
                    view->labelOffset().x,
                s.y * (area.rect().height() / static_cast<float>(camera.pixelHeight())) - size.y * 0.5f +
                    view->labelOffset().y};
    }

    bool Shown() const { return view->gameObject().activeSelf(); }

    // Declared first and so destroyed last; the raw pointers below refer to objects in this scene
    // and own nothing.
    test::GameTestScene world;
    engine::Canvas* canvas = nullptr;
    engine::Transform* car = nullptr;
    CarCounterUIView* view = nullptr;
    std::shared_ptr<engine::ReactiveProperty<GameState>> state =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::PLAY);
    std::shared_ptr<engine::ReactiveProperty<int>> cars = std::make_shared<engine::ReactiveProperty<int>>(3);
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> startMoving =
        std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> finished = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
};

TEST(CarCounterUIView, ShowsTheCarCountFromTheMomentItIsBound) {
    Counter counter;
    // No tick and no startMoving yet: binding alone fills in the text, even while the label is
    // still hidden.
    EXPECT_EQ(counter.view->text()->text(), "3");
    counter.cars->SetValue(6);
    EXPECT_EQ(counter.view->text()->text(), "6");
    counter.cars->SetValue(12);
    EXPECT_EQ(counter.view->text()->text(), "12");
    EXPECT_FLOAT_EQ(counter.canvas->planeDistance(), 240.0f);
    EXPECT_EQ(counter.canvas->worldCamera(), engine::Camera::main());
}

TEST(CarCounterUIView, EveryChangeOfTheCountBumpsTheLabelOnceItShows) {
    Counter counter;
    counter.startMoving->Notify();
    // Taken before any change of the count, so this is the resting size that each bump must return
    // to.
    const float size = counter.view->text()->fontSize();
    EXPECT_FALSE(counter.view->bumping()) << "the first value only shows";
    // From 3 the count goes up to 6 and then down to 2, so both directions must bump.
    for (const int cars : {6, 2}) {
        SCOPED_TRACE(cars);
        counter.cars->SetValue(cars);
        EXPECT_TRUE(counter.view->bumping()) << "in the frame of the change";
        const float start = engine::Time::time();
        float peak = 0.0f;
        // Runs on engine time, not a number of frames, and ends with the first tick at or past the
        // bump's length, when the size must be back at rest.
        while (engine::Time::time() - start < engine::AnimationPoses::kBumpSeconds) {
            counter.world.scene().Tick();
            peak = std::max(peak, counter.view->text()->fontSize());
        }
        EXPECT_GT(peak, size * 1.2f);
        // The peak is sampled once a frame and can miss the true top, so the lower bound is loose;
        // the small slack here is for float rounding.
        EXPECT_LE(peak, size * engine::AnimationPoses::kBumpPeak + 1e-3f);
        EXPECT_FLOAT_EQ(counter.view->text()->fontSize(), size);
        EXPECT_FALSE(counter.view->bumping());
    }
}

TEST(CarCounterUIView, FollowsTheCarOnTheScreenOnceTheConvoySetsOff) {
    Counter counter;
    EXPECT_FALSE(counter.Shown()) << "the template keeps it hidden until the convoy moves";
    counter.startMoving->Notify();
    EXPECT_TRUE(counter.Shown());
    // No tick since the trigger: the label must be in place at once, not a frame after it appears.
    EXPECT_EQ(counter.Anchored(), counter.Expected());

    counter.car->SetPosition({-3.0f, 0.0f, 20.0f});
    counter.world.scene().Tick();
    EXPECT_EQ(counter.Anchored(), counter.Expected());
}

TEST(CarCounterUIView, StopsFollowingWhenTheLevelIsDecidedAndHidesAtTheFinish) {
    struct Case {
        const char* name;
        GameState state;
    };
    // Each case gets its own counter, because a decided level has already ended the following.
    for (const Case c : {Case{"won", GameState::FINISH}, Case{"lost", GameState::GAMEOVER}}) {
        SCOPED_TRACE(c.name);
        Counter counter;
        counter.startMoving->Notify();
        counter.state->SetValue(c.state);
        counter.world.scene().Tick();
        const engine::Vector2 stopped = counter.Anchored();
        // Moving the car after the label stopped is what gives the next check its force: a label
        // still following would shift.
        counter.car->SetPosition({4.0f, 0.0f, 30.0f});
        counter.world.scene().Tick();
        EXPECT_EQ(counter.Anchored(), stopped);
        // The decided state only stops the label; hiding it is left to the finished trigger.
        EXPECT_TRUE(counter.Shown());
        counter.finished->Notify();
        EXPECT_FALSE(counter.Shown());
    }
}

TEST(CarCounterUIView, ACarThatIsGoneEndsTheFollowingQuietly) {
    Counter counter;
    counter.startMoving->Notify();
    counter.world.scene().Tick();
    engine::Destroy(counter.car->gameObject());
    counter.world.scene().Tick();
    // Expected() reads the car and can't be used once it is destroyed, so two readings of the
    // label are compared instead.
    const engine::Vector2 last = counter.Anchored();
    counter.world.scene().Tick();
    EXPECT_EQ(counter.Anchored(), last);
    // The following has to end, not merely idle with nothing to follow.
    EXPECT_EQ(counter.view->runningCoroutineCount(), 0u);
}

}  // namespace
}  // namespace Pellworth
