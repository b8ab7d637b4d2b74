#include "game/CameraView.hpp"

#include "app/ContentLoader.hpp"
#include "app/Level.hpp"
#include "app/LevelContainer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GameLogicEntity.hpp"
#include "game/GameTestScene.hpp"
#include "vehicles/CarView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector3;

// The reference screen a layout is measured on.
constexpr float kReferenceWidth = 1080.0f;

// One shipped level's world on a screen of the given size, with fingers that draw as a player does;
// `onCentreLine` moves its home and finish to the two ends of the road's middle line.
class ShippedLevel {
public:
    ShippedLevel(std::size_t index, int width, int height, GameState state, bool reducedMotion = false,
                 bool onCentreLine = false) {
        engine::Screen::SetResolution(width, height);
        engine::CameraRig::SetReducedMotion(world.scene(), reducedMotion);
        content = std::make_shared<ContentLoader>(ContentLoader::ctx{world.content().prefabs});
        LevelContainer container = *world.content().prefabs->levels.at(index);
        if (onCentreLine) {
            container.homePosition = {0.0f, 0.0f, -5.0f};
            container.finishPosition = {0.0f, 0.0f, 55.0f};
        }
        level = std::make_shared<const Level>(container);
        gameState->SetValue(state);
        logic = std::make_shared<GameLogicEntity>(
            GameLogicEntity::ctx{content, gameState, destroy, levelIndex, levelCounter, nullptr, coins, nullptr,
                                 showCanvasText, nullptr, carsCount},
            level);
        Ticks(60);
    }
    ~ShippedLevel() { logic->Dispose(); }

    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.scene().Tick();
        }
    }

    const engine::Camera& camera() const { return *engine::Camera::main(); }
    engine::Transform& leader() const { return *logic->levelEntity()->pm().convoy().front(); }
    Vector3 Screen(Vector3 point) const { return camera().WorldToScreenPoint(point); }

    // The leader's body as the player sees it: the box of its skin, in screen pixels.
    struct Box {
        float left, right, bottom, top;
    };
    Box LeaderOnScreen() const {
        const engine::Transform& skin = *leader().Find("Skin");
        Box box{1e9f, -1e9f, 1e9f, -1e9f};
        for (const float x : {-0.5f, 0.5f}) {
            for (const float y : {-0.5f, 0.5f}) {
                for (const float z : {-0.5f, 0.5f}) {
                    const Vector3 at = Screen(skin.TransformPoint({x, y, z}));
                    box = {std::min(box.left, at.x), std::max(box.right, at.x), std::min(box.bottom, at.y),
                           std::max(box.top, at.y)};
                }
            }
        }
        return box;
    }
    // Widths in points of the 1080-wide reference screen.
    float LeaderWidth() const {
        const Box box = LeaderOnScreen();
        return (box.right - box.left) * kReferenceWidth / static_cast<float>(engine::Screen::width());
    }

    // Presses on the leader, drags along the level towards the finish by `length` and lifts.
    void Draw(float length) {
        Vector3 at = leader().position();
        const Vector3 forward = glm::normalize(level->finishPosition - level->homePosition);
        const Vector3 end = at + forward * length;
        world.fingers().Press(0, Flat(Screen(at)));
        world.scene().Tick();
        while (glm::distance(at, end) > 0.5f) {
            at += forward * 0.5f;
            world.fingers().Move(0, Flat(Screen(at)));
            world.scene().Tick();
        }
        world.fingers().Release(0);
        world.scene().Tick();
    }
    static engine::Vector2 Flat(Vector3 screen) { return {screen.x, screen.y}; }

    test::GameTestScene world;
    std::shared_ptr<ContentLoader> content;
    std::shared_ptr<const Level> level;
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::NONE);
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> destroy = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<engine::ReactiveProperty<int>> levelIndex = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<engine::ReactiveProperty<int>> levelCounter = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<engine::ReactiveProperty<int>> coins = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText =
        std::make_shared<Tamber::Reactive::ReactiveEvent<CnavasTextObject>>();
    std::shared_ptr<engine::ReactiveProperty<int>> carsCount = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<GameLogicEntity> logic;
};

struct Shape {
    const char* name;
    std::size_t level;  // index in the catalogue
    int width;
    int height;
    bool reference;  // the 1080 x 1920 reference screen, where the leader's size is promised
};

// Levels with their home and finish moved onto the road's middle line.
const std::vector<Shape> kShapes{
    {"level 1, portrait", 0, 1080, 1920, true},
    {"level 4 (a wall across the road), portrait", 3, 1080, 1920, true},
    {"level 1, landscape", 0, 1920, 1080, false},
    {"level 4 (a wall across the road), landscape", 3, 1920, 1080, false},
};

TEST(CameraView, WhileDrawingTheHomeIsAtTheBottomTheFinishAtTheTopAndTheWholeRoadAcross) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ShippedLevel play(shape.level, shape.width, shape.height, GameState::START, false, true);
        const float w = static_cast<float>(shape.width);
        const float h = static_cast<float>(shape.height);
        const Vector3 home = play.Screen(play.level->homePosition);
        const Vector3 finish = play.Screen(play.level->finishPosition);
        EXPECT_GT(home.y, 0.0f);
        EXPECT_LT(home.y, 0.35f * h);
        EXPECT_GT(finish.y, 0.65f * h);
        EXPECT_LT(finish.y, h);
        EXPECT_NEAR(home.x, 0.5f * w, 1.0f);
        EXPECT_NEAR(finish.x, 0.5f * w, 1.0f);

        // The road's edges where the leader stands are on screen (at most a pixel outside).
        const Vector3 car = play.leader().position();
        const auto& ground = *play.world.content().prefabs->ground;
        const float halfRoad = 0.5f * ground.root().children.at(1).scale.x;
        for (const float x : {-halfRoad, halfRoad}) {
            const Vector3 edge = play.Screen({x, car.y, car.z});
            EXPECT_GE(edge.x, -1.0f);
            EXPECT_LE(edge.x, w + 1.0f);
        }
        const auto box = play.LeaderOnScreen();
        EXPECT_GT(box.bottom, 0.0f);
        if (shape.reference) {
            EXPECT_GE(play.LeaderWidth(), 48.0f);
        }
    }
}

TEST(CameraView, WhileTheConvoyDrivesTheLeaderIsFollowedLargeAndOnScreen) {
    for (const std::size_t level : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(level + 1);
        ShippedLevel play(level, 1080, 1920, GameState::PLAY);
        const Vector3 drawnFrom = play.camera().transform().position();
        play.Draw(20.0f);
        float largestStep = 0.0f;
        Vector3 last = play.camera().transform().position();
        for (int frame = 0; frame < 45; ++frame) {
            play.Ticks(1);
            const Vector3 now = play.camera().transform().position();
            largestStep = std::max(largestStep, glm::distance(last, now));
            last = now;
            if (frame < 40) {
                continue;  // past the glide into the follow view
            }
            const auto box = play.LeaderOnScreen();
            EXPECT_GT(box.left, 0.0f);
            EXPECT_LT(box.right, 1080.0f);
            EXPECT_GT(box.bottom, 0.0f);
            EXPECT_LT(box.top, 1920.0f);
            EXPECT_GE(play.LeaderWidth(), 96.0f);
        }
        // The camera came down to the car gradually, never in one jump.
        EXPECT_LT(largestStep, 0.1f * glm::distance(drawnFrom, last));
    }
}

TEST(CameraView, ACrashHoldsTheViewWithAShortShakeThatReducedMotionLeavesOut) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        ShippedLevel play(0, 1080, 1920, GameState::PLAY, reduced);
        play.Draw(20.0f);
        play.Ticks(50);
        const Vector3 before = play.camera().transform().position();
        play.leader().gameObject().GetComponent<CarView>()->Crash();
        float largest = 0.0f;
        for (int frame = 0; frame < 40; ++frame) {
            play.Ticks(1);
            largest = std::max(largest, glm::distance(play.camera().transform().position(), before));
        }
        if (reduced) {
            EXPECT_EQ(largest, 0.0f);
        } else {
            EXPECT_GT(largest, 0.05f);
            EXPECT_LT(largest, 0.5f);
        }
        EXPECT_EQ(play.camera().transform().position(), before);
    }
}

}  // namespace
}  // namespace Pellworth
