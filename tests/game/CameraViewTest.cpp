// SPDX-License-Identifier: MIT
#include "game/CameraView.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GameLogicEntity.hpp"
#include "game/LevelWorld.hpp"
#include "model/Level.hpp"
#include "vehicles/CarView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector3;

// The reference screen a layout is measured on.
constexpr float kReferenceWidth = 1080.0f;
// The heads-up display's top bar in canvas units: the title, the coin pill, the round buttons and
// the pause button under them.
constexpr float kTopBar = 312.0f;

using engine::Quaternion;
const Quaternion kStraight = engine::IdentityRotation();
const Quaternion kSideways = engine::Euler(0.0f, 90.0f, 0.0f);
const Quaternion kSlanted = engine::Euler(0.0f, 45.0f, 0.0f);

// A level laid out by the test, with its home, finish, gates, obstacles and coins.
struct Layout {
    Vector3 home;
    Vector3 finish;
    std::vector<CountChangerObj> gates;
    std::vector<ObstacleObj> obstacles;
    std::vector<Vector3> coins;
    int startCars = 2;
    int needCars = 5;

    std::shared_ptr<const Level> Build() const {
        LevelContainer container;
        container.startCarCount = startCars;
        container.needCarCount = needCars;
        container.sceneNum = 1;
        container.homePosition = home;
        container.finishPosition = finish;
        for (const CountChangerObj& gate : gates) {
            container.countChangers.push_back(std::make_shared<const CountChangerObj>(gate));
        }
        for (const ObstacleObj& obstacle : obstacles) {
            container.obstacles.push_back(std::make_shared<const ObstacleObj>(obstacle));
        }
        for (const Vector3 coin : coins) {
            container.coinObjects.push_back(std::make_shared<const CoinObject>(CoinObject{coin}));
        }
        return std::make_shared<const Level>(container);
    }
};

CountChangerObj Gate(Vector3 at, ChangeType type, int value, Quaternion turn = kStraight) {
    return {.position = at, .rotation = turn, .type = type, .value = value};
}
ObstacleObj Wall(Vector3 at, Quaternion turn = kStraight) {
    return {.position = at, .rotation = turn, .type = ObstacleType::barierBeton, .move = std::nullopt};
}

// A straight road up the middle, as the first levels had it.
Layout StraightRoad() {
    return {.home = {0, 0, -5},
            .finish = {0, 0, 55},
            .gates = {Gate({-7, 0, 28}, ChangeType::plus, 3), Gate({7, 0, 28}, ChangeType::minus, 1)},
            .obstacles = {Wall({0, 0, 28})},
            .coins = {{-12, 0, 20}}};
}

// The finish arch's top corners and its count label, as the finish template places them.
std::vector<Vector3> FinishArch(const Level& level) {
    const Vector3 finish = level.finishPosition;
    return {finish + Vector3(7, 5, 0), finish + Vector3(-7, 5, 0), finish + Vector3(0, 2, -1.5f)};
}

// One built level's world on a screen of the given size, under a canvas scaled as the game's
// heads-up display is, with fingers that draw as a player does.
class BuiltLevel final : public test::LevelWorld {
public:
    BuiltLevel(const Layout& layout, int width, int height, GameState state, bool reducedMotion = false) {
        engine::Screen::SetResolution(width, height);
        engine::CameraRig::SetReducedMotion(world.scene(), reducedMotion);
        engine::Canvas& canvas = world.scene().CreateGameObject("Canvas").AddComponent<engine::Canvas>();
        canvas.SetMinimumHeight(1320.0f);
        hudScale = canvas.scaleFactor();
        level = layout.Build();
        gameState->SetValue(state);
        logic = Build(level);
        Ticks(60);
    }

    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.scene().Tick();
        }
    }

    const engine::Camera& camera() const { return *engine::Camera::main(); }
    // Needs a convoy with at least one car, as it takes the front entry.
    engine::Transform& leader() const { return *logic->levelEntity()->pm().convoy().front(); }
    Vector3 Screen(Vector3 point) const { return camera().WorldToScreenPoint(point); }

    // The leader's body as the player sees it: the box of its skin, in screen pixels.
    struct Box {
        float left, right, bottom, top;
    };
    // Projects the eight corners of a unit cube in the skin's own space. Under perspective and
    // rotation any corner can be the outermost, so none can be left out. The box starts inside
    // out, at plus and minus 1e9, so the first corner sets all four sides.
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
        // Scaling by the screen width makes sizes comparable between screens: 192 pixels on a
        // 1920-wide screen are 192 * 1080 / 1920 = 108 points.
        const Box box = LeaderOnScreen();
        return (box.right - box.left) * kReferenceWidth / static_cast<float>(engine::Screen::width());
    }

    // Presses on the leader, drags along the level towards the finish by `length` and lifts.
    void Draw(float length) {
        const Vector3 at = leader().position();
        Draw({at + glm::normalize(level->finishPosition - level->homePosition) * length});
    }
    // Presses on the leader, drags through the ground points in turn and lifts.
    void Draw(const std::vector<Vector3>& through) {
        Vector3 at = leader().position();
        world.fingers().Press(0, Flat(Screen(at)));
        world.scene().Tick();
        for (const Vector3 next : through) {
            const Vector3 to{next.x, at.y, next.z};
            while (glm::distance(at, to) > 0.5f) {
                at += glm::normalize(to - at) * std::min(0.5f, glm::distance(at, to));
                world.fingers().Move(0, Flat(Screen(at)));
                world.scene().Tick();
            }
        }
        world.fingers().Release(0);
        world.scene().Tick();
    }
    const CarList& convoy() const { return logic->levelEntity()->pm().convoy(); }
    // Where the top bar begins, in screen pixels from the bottom.
    float TopBarBottom() const { return static_cast<float>(engine::Screen::height()) - kTopBar * hudScale; }
    static engine::Vector2 Flat(Vector3 screen) { return {screen.x, screen.y}; }

    float hudScale = 1.0f;
    std::shared_ptr<const Level> level;
    std::shared_ptr<GameLogicEntity> logic;
};

// The level turned end for end: the finish behind the home.
Layout ReversedRoad() {
    return {.home = {0, 0, 55},
            .finish = {0, 0, -5},
            .gates = {Gate({0, 0, 25}, ChangeType::plus, 3)},
            .obstacles = {},
            .coins = {}};
}

// From a corner to the far side, past a slanted wall and gates turned to be entered from the side.
Layout Diagonal() {
    return {
        .home = {-11, 0, -6},
        .finish = {12, 0, 50},
        .gates = {Gate({-6, 0, 14}, ChangeType::plus, 3, kSideways), Gate({6, 0, 30}, ChangeType::minus, 2, kSlanted)},
        .obstacles = {Wall({0, 0, 22}, kSlanted), Wall({3, 0, 25}, kSlanted), Wall({-3, 0, 19}, kSlanted)},
        .coins = {{10, 0, 5}, {-12, 0, 40}}};
}

// From one side to the other, the finish on the far side.
Layout AcrossToTheSide() {
    return {.home = {10, 0, -5},
            .finish = {-12, 0, 30},
            .gates = {Gate({2, 0, 12}, ChangeType::plus, 3, kSideways), Gate({-8, 0, 20}, ChangeType::minus, 2)},
            .obstacles = {Wall({-4, 0, 6}, kSlanted)},
            .coins = {{13, 0, 25}}};
}

// Up one side of a long wall and down the other: the finish beside the home.
Layout Hairpin() {
    Layout layout{.home = {-8, 0, -5},
                  .finish = {8, 0, -2},
                  .gates = {Gate({-8, 0, 20}, ChangeType::plus, 2), Gate({8, 0, 24}, ChangeType::minus, 1)},
                  .obstacles = {},
                  .coins = {{-12, 0, 30}, {12, 0, 10}},
                  .startCars = 1,
                  .needCars = 3};
    for (float z = -8.0f; z <= 40.0f; z += 4.0f) {
        layout.obstacles.push_back(Wall({0, 0, z}, kSideways));
    }
    return layout;
}

// What a player must see of a level before drawing: the home, every gate with its banner, every
// obstacle, every coin, and the finish arch with its count.
std::vector<Vector3> MustSee(const Level& level) {
    std::vector<Vector3> points{level.homePosition};
    for (const auto& gate : level._countChangers) {
        const Vector3 across = gate->rotation * Vector3(3, 0, 0);
        points.insert(points.end(),
                      {gate->position + across, gate->position - across, gate->position + Vector3(0, 3, 0)});
    }
    for (const auto& obstacle : level._obstacles) {
        const Vector3 along = obstacle->rotation * Vector3(2, 0, 0);
        points.insert(points.end(), {obstacle->position + along, obstacle->position - along});
    }
    for (const auto& coin : level.coins) {
        points.push_back(coin->position);
    }
    for (const Vector3 arch : FinishArch(level)) {
        points.push_back(arch);
    }
    return points;
}

struct Shape {
    const char* name;
    int width;
    int height;
};
const std::vector<Shape> kShapes{
    {"portrait", 1080, 1920}, {"landscape", 1920, 1080}, {"small portrait", 540, 960}, {"small landscape", 960, 540}};

struct Case {
    const char* name;
    Layout layout;
    // How far above the home the finish is on screen, at least, as a share of the screen's height
    // (negative: it may stand a little lower, where the layout puts them side by side).
    float portraitRise;
    float landscapeRise;
};

TEST(CameraView, WhileDrawingTheWholeLevelIsOnScreenHomeLowFinishHighAndTheArchClearOfTheTopBar) {
    const std::vector<Case> cases{
        {"a straight road", StraightRoad(), 0.4f, -0.05f},
        {"the finish behind the home", ReversedRoad(), 0.4f, -0.05f},
        {"from a corner to the far side", Diagonal(), 0.4f, 0.05f},
        {"across to the side", AcrossToTheSide(), 0.3f, 0.1f},
        {"a hairpin round a wall", Hairpin(), -0.05f, 0.05f},
    };
    for (const Case& c : cases) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << shape.name);
            BuiltLevel play(c.layout, shape.width, shape.height, GameState::START);
            const float w = static_cast<float>(shape.width);
            const float h = static_cast<float>(shape.height);
            const float margin = 0.01f * std::min(w, h);
            for (const Vector3 point : MustSee(*play.level)) {
                SCOPED_TRACE(testing::Message() << "at " << point.x << ", " << point.y << ", " << point.z);
                const Vector3 seen = play.Screen(point);
                EXPECT_GT(seen.z, 0.0f);
                EXPECT_GE(seen.x, margin);
                EXPECT_LE(seen.x, w - margin);
                EXPECT_GE(seen.y, margin);
                EXPECT_LE(seen.y, h - margin);
            }
            for (const Vector3 arch : FinishArch(*play.level)) {
                EXPECT_LT(play.Screen(arch).y, play.TopBarBottom());
            }
            const float rise = play.Screen(play.level->finishPosition).y - play.Screen(play.level->homePosition).y;
            EXPECT_GE(rise / h, shape.width < shape.height ? c.portraitRise : c.landscapeRise);
            const auto box = play.LeaderOnScreen();
            EXPECT_GT(box.bottom, 0.0f);
            EXPECT_GT(box.left, 0.0f);
            EXPECT_LT(box.right, w);
        }
    }
}

TEST(CameraView, WhileDrawingAStraightRoadInPortraitItRunsUpTheMiddleWithTheRoadAcrossAndTheLeaderLarge) {
    for (const Layout& layout : {StraightRoad(), ReversedRoad()}) {
        SCOPED_TRACE(layout.home.z);
        BuiltLevel play(layout, 1080, 1920, GameState::START);
        const Vector3 home = play.Screen(play.level->homePosition);
        const Vector3 finish = play.Screen(play.level->finishPosition);
        EXPECT_LT(home.y, 0.35f * 1920.0f);
        EXPECT_GT(finish.y, 0.65f * 1920.0f);
        EXPECT_NEAR(home.x, 540.0f, 1.0f);
        EXPECT_NEAR(finish.x, 540.0f, 1.0f);
        // The road's edges where the leader stands are on screen (at most a pixel outside).
        const Vector3 car = play.leader().position();
        const auto& ground = *play.world.content().prefabs->ground;
        const float halfRoad = 0.5f * ground.root().children.at(1).scale.x;
        for (const float x : {-halfRoad, halfRoad}) {
            const Vector3 edge = play.Screen({x, car.y, car.z});
            EXPECT_GE(edge.x, -1.0f);
            EXPECT_LE(edge.x, 1081.0f);
        }
        EXPECT_GE(play.LeaderWidth(), 48.0f);
    }
}

TEST(CameraView, InAWideWindowAStraightRoadRunsFromLeftToRightAndFillsTheWidth) {
    BuiltLevel play(StraightRoad(), 1920, 1080, GameState::START);
    const Vector3 home = play.Screen(play.level->homePosition);
    const Vector3 finish = play.Screen(play.level->finishPosition);
    EXPECT_LT(home.x, 0.3f * 1920.0f);
    EXPECT_GT(finish.x, 0.7f * 1920.0f);
}

TEST(CameraView, WhileTheConvoyDrivesTheLeaderIsFollowedLargeAndOnScreen) {
    for (const Layout& layout : {StraightRoad(), ReversedRoad()}) {
        SCOPED_TRACE(layout.home.z);
        BuiltLevel play(layout, 1080, 1920, GameState::PLAY);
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

TEST(CameraView, WhileTheConvoyDrivesTheFinishCountAndTheCarsAGateAddsOrRemovesStayOnScreen) {
    struct Drive {
        const char* name;
        ChangeType gate;
        int value;
        int startCars;
    };
    for (const Drive& d :
         {Drive{"a gate that adds", ChangeType::plus, 3, 2}, Drive{"a gate that removes", ChangeType::minus, 2, 5}}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(testing::Message() << d.name << ", " << shape.name);
            const Layout layout{.home = {-11, 0, -6},
                                .finish = {12, 0, 50},
                                .gates = {Gate({-11, 0, 12}, d.gate, d.value)},
                                .obstacles = {},
                                .coins = {},
                                .startCars = d.startCars,
                                .needCars = 5};
            BuiltLevel play(layout, shape.width, shape.height, GameState::PLAY);
            play.Draw(std::vector<Vector3>{{-11, 0, 20}, {12, 0, 42}, {12, 0, 52}});
            const float w = static_cast<float>(shape.width);
            const float h = static_cast<float>(shape.height);
            CarList before = play.convoy();
            std::vector<engine::Ref<engine::Transform>> changed;
            std::vector<Vector3> changedAt;
            int changedFrame = -1;
            int labelFrames = 0;
            for (int frame = 0; frame < 600 && play.gameState->Value() == GameState::PLAY; ++frame) {
                play.Ticks(1);
                const CarList& now = play.convoy();
                if (changedFrame < 0 && now.size() != before.size()) {
                    changedFrame = frame;
                    const CarList& longer = now.size() > before.size() ? now : before;
                    changed.assign(longer.begin() + static_cast<std::ptrdiff_t>(std::min(now.size(), before.size())),
                                   longer.end());
                    for (const auto& car : changed) {
                        changedAt.push_back(car->position());
                    }
                }
                before = now;
                const Vector3 leader = play.leader().position();
                if (glm::distance(leader, play.level->finishPosition) < 8.0f) {
                    break;  // arriving: the arrival view takes over
                }
                if (frame >= 40) {
                    ++labelFrames;
                    const Vector3 label = play.Screen(play.level->finishPosition + Vector3(0, 2, -1.5f));
                    EXPECT_GT(label.x, 0.0f);
                    EXPECT_LT(label.x, w);
                    EXPECT_GT(label.y, 0.0f);
                    EXPECT_LT(label.y, play.TopBarBottom());
                }
                // The changed cars for a second after the gate, wherever they stand or burn.
                if (changedFrame >= 0 && frame - changedFrame < 60) {
                    SCOPED_TRACE(testing::Message() << frame - changedFrame << " frames after the gate");
                    for (std::size_t i = 0; i < changed.size(); ++i) {
                        if (changed[i]) {
                            changedAt[i] = changed[i]->position();
                        }
                        const Vector3 seen = play.Screen(changedAt[i]);
                        EXPECT_GT(seen.z, 0.0f);
                        EXPECT_GT(seen.x, 0.0f);
                        EXPECT_LT(seen.x, w);
                        EXPECT_GT(seen.y, 0.0f);
                        EXPECT_LT(seen.y, h);
                    }
                }
            }
            EXPECT_GE(changedFrame, 0) << "the gate never changed the convoy";
            EXPECT_EQ(changed.size(), static_cast<std::size_t>(d.gate == ChangeType::plus ? 3 : 2));
            EXPECT_GT(labelFrames, 60);
        }
    }
}

TEST(CameraView, ACrashHoldsTheViewWithAShortShakeThatReducedMotionLeavesOut) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        BuiltLevel play(StraightRoad(), 1080, 1920, GameState::PLAY, reduced);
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
