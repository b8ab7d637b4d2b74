// SPDX-License-Identifier: MIT
#include "vehicles/CarObject.hpp"

#include "engine/core/Layer.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "vehicles/Ground.hpp"
#include "vehicles/VehicleTestScene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::Vector3;
using Sketchway::CarObject;
using Sketchway::CarObjectStates;

// Draws routes with a simulated finger and checks what they leave behind: nodes, markers, ribbon
// pieces, the drawing lock and the car's state. A normal stroke presses on the car's roof, gets
// its first node a frame later, adds nodes as the finger moves and sends the car off after the
// release, so the state goes from Start through Draw to Moving. Tests on the fixture share one
// scene and car position, while the table tests build a new scene for each case. Each car keeps
// its own nodes, which are also put into the level's shared route.
constexpr float kSpacing = 0.5f;  // the test car's brushExplanationDistance
constexpr float kTolerance = 1e-3f;

// Where the finger touches the test car standing at `position`: on its roof's centre.
Vector3 OnRoof(Vector3 position) { return position + Vector3(0.0f, 1.0f, 0.0f); }

std::vector<Vector3> Positions(const Sketchway::NodeList& nodes) {
    std::vector<Vector3> positions;
    for (const auto& node : nodes) {
        positions.push_back(node->Position());
    }
    return positions;
}

// A reference to a destroyed piece is skipped before its name is read.
std::size_t CountNamed(const std::vector<engine::Ref<engine::GameObject>>& pieces, const std::string& name) {
    std::size_t count = 0;
    for (const auto& piece : pieces) {
        if (piece && piece->name() == name) {
            ++count;
        }
    }
    return count;
}

// The mesh lists three indices for each triangle, so 6 indices give 2. A piece without triangles
// gives 0, which is what a filler on a straight stretch has.
std::size_t TriangleCount(const engine::Ref<engine::GameObject>& piece) {
    return piece->GetComponent<engine::MeshRenderer>()->mesh()->triangles().size() / 3;
}

class CarObjectDrawing : public ::testing::Test, public VehicleTestScene {
protected:
    Vector3 carAt = OnGround(0.0f, 0.0f);
};

TEST_F(CarObjectDrawing, APressBesideTheCarDrawsNothingAndTakesNoLock) {
    CarObject& car = AddCar(carAt);
    std::vector<bool> drawing;
    auto subscription = _drowing->Subscribe([&drawing](const bool& value) { drawing.push_back(value); });

    Press(OnGround(6.0f, 6.0f));
    for (const Vector3 point : {OnGround(6.0f, 8.0f), OnGround(4.0f, 10.0f), OnGround(2.0f, 12.0f)}) {
        MoveTo(point);
    }
    Release();

    EXPECT_EQ(car.state(), CarObjectStates::Start);
    EXPECT_TRUE(car.ownNodes().empty());
    EXPECT_TRUE(nodes->Value()->empty());
    EXPECT_FALSE(ground().isLock);
    // The listener sees one false and no true, so the press beside the car did not begin a
    // drawing.
    EXPECT_EQ(drawing, std::vector<bool>{false});
}

TEST_F(CarObjectDrawing, AStrokeFromTheCarLaysNodesUnderTheFingerAndSetsTheCarOff) {
    CarObject& car = AddCar(carAt);
    std::vector<bool> drawing;
    auto subscription = _drowing->Subscribe([&drawing](const bool& value) { drawing.push_back(value); });

    Press(OnRoof(carAt));
    EXPECT_EQ(car.state(), CarObjectStates::Draw);
    EXPECT_TRUE(car.ownNodes().empty()) << "the first frame on the car only starts the stroke";
    // The press has only moved the car to Draw; this further frame with the finger still on the
    // roof lays the first node and takes the lock.
    Tick();
    ASSERT_EQ(car.ownNodes().size(), 1u);
    EXPECT_TRUE(ground().isLock);
    EXPECT_TRUE(car.holdsLock());
    EXPECT_TRUE(_drowing->Value());

    // The points lie 1 and about 1.41 apart, well over the 0.5 spacing, so each move yields one
    // node.
    const std::vector<Vector3> route{OnGround(0.0f, 3.0f), OnGround(0.0f, 4.0f), OnGround(1.0f, 5.0f)};
    for (const Vector3 point : route) {
        MoveTo(point);
    }
    ASSERT_EQ(car.ownNodes().size(), 4u);
    const std::vector<Vector3> drawn = Positions(car.ownNodes());
    for (std::size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(i);
        // The offset of one skips the node laid by the press, which is not part of the route list.
        EXPECT_NEAR(glm::distance(drawn[i + 1], route[i]), 0.0f, kTolerance);
    }
    // The shared route holds the very same nodes.
    EXPECT_EQ(*nodes->Value(), car.ownNodes());
    for (std::size_t i = 0; i < car.ownNodes().size(); ++i) {
        ASSERT_TRUE(car.ownNodes()[i]->marker());
        EXPECT_EQ(car.ownNodes()[i]->marker()->name(), std::to_string(i));
    }
    // Each marker after the first faces away from its predecessor.
    const auto& third = car.ownNodes()[3];
    // The dot product of two unit vectors is 1 only when they point the same way, here along the
    // diagonal from (0, 4) to (1, 5).
    EXPECT_NEAR(glm::dot(third->marker()->transform().forward(), glm::normalize(drawn[3] - drawn[2])), 1.0f, 1e-4f);

    Release();
    EXPECT_FALSE(_drowing->Value());
    EXPECT_FALSE(ground().isLock);
    EXPECT_FALSE(car.holdsLock());
    // The surface sends a ready car off in the same frame or the next.
    Tick();
    EXPECT_EQ(car.state(), CarObjectStates::Moving);
    EXPECT_EQ(drawing, (std::vector<bool>{false, true, false}));
}

TEST_F(CarObjectDrawing, APointerThatHasNotMovedFarEnoughAddsNoNode) {
    CarObject& car = AddCar(carAt);
    Press(OnRoof(carAt));
    Tick();
    MoveTo(OnGround(0.0f, 3.0f));
    ASSERT_EQ(car.ownNodes().size(), 2u);
    const Vector3 last = car.ownNodes().back()->Position();

    // The finger rests 0.45 from the last node, short of 0.5. Thirty frames there show that the
    // distance is measured from that node and does not add up over time.
    for (int frame = 0; frame < 30; ++frame) {
        MoveTo(last + Vector3(0.0f, 0.0f, kSpacing * 0.9f));
    }
    EXPECT_EQ(car.ownNodes().size(), 2u);
    // At 0.55 from the same node the spacing is passed, and a single frame is enough.
    MoveTo(last + Vector3(0.0f, 0.0f, kSpacing * 1.1f));
    EXPECT_EQ(car.ownNodes().size(), 3u);
}

// Where the finger on the roof points on the ground: behind the car, seen from the camera.
Vector3 GroundBehind(VehicleTestScene& level, Vector3 roof) {
    // The ray from the camera through the roof is lengthened until it reaches ground height. With
    // the eye at 10, the roof at 1 and the ground at 0, the factor is -10 / -9, about 1.11. The
    // eye must not be level with the roof, or the division is by zero.
    const Vector3 eye = level.camera().transform().position();
    const Vector3 toRoof = roof - eye;
    return eye + toRoof * ((VehicleTestScene::kGroundTop - eye.y) / toRoof.y);
}

// A finger 3 units a frame is off the car by the frame after the press.
TEST_F(CarObjectDrawing, AFastStrokeFromTheCarStartsItsRouteWhereThePressMetTheCar) {
    CarObject& car = AddCar(carAt);
    Press(OnRoof(carAt));
    const std::vector<Vector3> route{OnGround(0, 4), OnGround(0, 7), OnGround(0, 10), OnGround(3, 12)};
    for (const Vector3 point : route) {
        MoveTo(point);
    }
    Release();

    // The press point adds one node to the four moves, although the finger had left the roof
    // before a node was laid.
    ASSERT_EQ(car.ownNodes().size(), route.size() + 1);
    const std::vector<Vector3> drawn = Positions(car.ownNodes());
    // The first node lies on the ground where the camera sees the roof, not directly beneath the
    // car.
    EXPECT_NEAR(glm::distance(drawn[0], GroundBehind(*this, OnRoof(carAt))), 0.0f, kTolerance);
    for (std::size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::distance(drawn[i + 1], route[i]), 0.0f, kTolerance);
    }
    // Five nodes make four segments, and so as many quads as there were moves.
    EXPECT_EQ(CountNamed(car.ribbon(), "Line"), route.size());
    EXPECT_FALSE(ground().isLock);
    Tick();
    EXPECT_EQ(car.state(), CarObjectStates::Moving);
}

TEST_F(CarObjectDrawing, AFastFirstSegmentBehindAnObstacleKeepsTheFirstNodeAndWaits) {
    AddBox("Box", {0, 0.6f, 4}, {3, 2, 1}, engine::Layer::Obstacle);
    CarObject& car = AddCar(carAt);
    Press(OnRoof(carAt));
    MoveTo(OnGround(0, 8));  // behind the obstacle, seen from the camera
    ASSERT_EQ(car.ownNodes().size(), 1u) << "the route starts on the car all the same";
    EXPECT_TRUE(car.holdsLock());
    // The box covers x from -1.5 to 1.5 and z from 3.5 to 4.5, so a move to (4, 2) passes beside
    // it and the route goes on from the kept node.
    MoveTo(OnGround(4, 2));
    EXPECT_EQ(car.ownNodes().size(), 2u);
}

TEST_F(CarObjectDrawing, ThePressPointIsForgottenWhenTheFingerLifts) {
    CarObject& car = AddCar(carAt);
    Press(OnRoof(carAt));
    Release();
    Press(OnGround(0, 6));
    // If the first press were still remembered, this quick move would start a route from it, as a
    // fast stroke from the car does.
    MoveTo(OnGround(0, 9));
    EXPECT_TRUE(car.ownNodes().empty()) << "a new press beside the car starts nothing";
    EXPECT_FALSE(ground().isLock);
}

TEST_F(CarObjectDrawing, ReleasingBeforeTheFirstNodeKeepsTheStrokeOpen) {
    CarObject& car = AddCar(carAt);
    Press(OnRoof(carAt));  // Start -> Draw, no node yet
    // No node has been laid yet, so the release does not send the car off and the stroke stays in
    // Draw.
    Release();
    EXPECT_EQ(car.state(), CarObjectStates::Draw);

    // The next press beside the car makes no node: the first one needs the car under the finger.
    Press(OnGround(5.0f, 5.0f));
    Tick();
    EXPECT_TRUE(car.ownNodes().empty());
    // Bringing the finger back onto the roof supplies what the open stroke was waiting for, and
    // the first node appears.
    MoveTo(OnRoof(carAt));
    EXPECT_EQ(car.ownNodes().size(), 1u);
}

// The finger jumps from the last node to a target; what stands in the way decides.
TEST(CarObjectDrawingCases, ASegmentHiddenFromTheCameraOrOffTheGroundIsRefusedAsAWhole) {
    const Vector3 carAt{0.0f, VehicleTestScene::kGroundTop, 0.0f};
    struct Case {
        const char* what;
        Vector3 boxCentre;
        Vector3 boxSize;
        engine::Layer layer;
        Vector3 target;
        bool accepted;
    };
    // A box size of zero means that the case places no box. The IgnoreRaycast row uses the same
    // box and target as the refused obstacle row, so the layer alone makes the difference.
    const Case cases[] = {
        {"an open stretch", {0, 0, 0}, {0, 0, 0}, engine::Layer::Default, {0, -0.4f, 12}, true},
        {"an obstacle hides the middle of the segment",
         {0, 0.6f, 7},
         {3, 2, 1},
         engine::Layer::Obstacle,
         {0, -0.4f, 12},
         false},
        {"a gate or a follower in the way",
         {0, 0.6f, 7},
         {3, 2, 1},
         engine::Layer::IgnoreRaycast,
         {0, -0.4f, 12},
         true},
        {"the pointer beyond the ground's edge", {0, 0, 0}, {0, 0, 0}, engine::Layer::Default, {18, -0.4f, 4}, false},
        {"an obstacle beside the segment", {8, 0.6f, 7}, {3, 2, 1}, engine::Layer::Obstacle, {0, -0.4f, 12}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene, so no box, node or lock carries over into the next.
        VehicleTestScene level;
        if (c.boxSize.x > 0.0f) {
            level.AddBox("Box", c.boxCentre, c.boxSize, c.layer);
        }
        CarObject& car = level.AddCar(carAt);
        level.Press(OnRoof(carAt));
        // This frame lays the node under the press; the following move adds the second, from which
        // the jump to the target starts.
        level.Tick();
        level.MoveTo(level.OnGround(0, 3));
        ASSERT_EQ(car.ownNodes().size(), 2u);

        level.MoveTo(c.target);
        // The finger stays on the target for more frames, so a refused segment has to stay refused
        // and an accepted one must not add extra nodes.
        level.Tick(3);
        // A refused segment leaves the count at 2: no node is laid on the part of the way that was
        // clear.
        EXPECT_EQ(car.ownNodes().size(), c.accepted ? 3u : 2u);
        if (!c.accepted) {
            // The route goes on as soon as the segment from its last node is clear.
            level.MoveTo(level.OnGround(4, 3));
            EXPECT_EQ(car.ownNodes().size(), 3u);
        }
    }
}

TEST_F(CarObjectDrawing, RibbonHasAQuadPerSegmentAndAFillerBeforeEveryQuadButTheFirst) {
    CarObject& car = AddCar(carAt, R"(, "lineWidth": 0.4)");
    Stroke(OnRoof(carAt), {OnGround(0, 3), OnGround(0, 4), OnGround(1, 5), OnGround(1, 6), OnGround(0, 7)});
    const std::size_t n = car.ownNodes().size();
    ASSERT_EQ(n, 6u);
    const auto& ribbon = car.ribbon();
    EXPECT_EQ(CountNamed(ribbon, "Line"), n - 1);
    EXPECT_EQ(CountNamed(ribbon, "SoftenLine"), n - 2);
    // Six nodes give 5 quads and 4 fillers, 9 pieces in all, which is 2 * 6 - 3.
    ASSERT_EQ(ribbon.size(), 2 * n - 3);
    EXPECT_EQ(ribbon[0]->name(), "Line");
    // Fillers sit at the odd indices, each followed by its quad. The size is odd, so i + 1 stays
    // in range.
    for (std::size_t i = 1; i < ribbon.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ribbon[i]->name(), "SoftenLine");
        EXPECT_EQ(ribbon[i + 1]->name(), "Line");
    }
    // Quads lie lineHeight above the route, facing up.
    const auto& mesh = *ribbon[0]->GetComponent<engine::MeshRenderer>()->mesh();
    ASSERT_EQ(mesh.vertices().size(), 4u);
    EXPECT_EQ(TriangleCount(ribbon[0]), 2u);
    for (const Vector3& normal : mesh.normals()) {
        EXPECT_NEAR(normal.y, 1.0f, 1e-4f);
    }
    EXPECT_NEAR(mesh.vertices()[0].y, VehicleTestScene::kGroundTop + 0.01f, 1e-4f);
    // The first two vertices span the ribbon's width, so their distance is the lineWidth of 0.4
    // from the settings.
    EXPECT_NEAR(glm::distance(mesh.vertices()[0], mesh.vertices()[1]), 0.4f, 1e-4f);
}

TEST(CarObjectDrawingCases, FillersCloseOnlyTheOuterSideOfABend) {
    const Vector3 carAt{0.0f, VehicleTestScene::kGroundTop, 0.0f};
    struct Case {
        const char* what;
        Vector3 third;
        std::size_t triangles;
    };
    // The first segment runs straight along z to (0, 0, 1). A third point of (1, 0, 2) turns it 45
    // degrees to the right and (-1, 0, 2) as much to the left, and either bend opens one wedge to
    // fill.
    const Case cases[] = {
        {"straight on", {0, 0, 2}, 0},
        {"bending right", {1, 0, 2}, 1},
        {"bending left", {-1, 0, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VehicleTestScene level;
        CarObject& car = level.AddCar(carAt);
        // The ribbon is built directly, without a stroke. The first call adds just a quad; the
        // second adds a filler and then its quad, which makes the three pieces expected below.
        car.drawSkid(Vector3(0, 0, 0), Vector3(0, 0, 1));
        car.drawSkid(Vector3(0, 0, 1), c.third);
        ASSERT_EQ(car.ribbon().size(), 3u);
        EXPECT_EQ(car.ribbon()[1]->name(), "SoftenLine");
        // The filler piece exists even when the route runs straight on; it then has no triangles.
        EXPECT_EQ(TriangleCount(car.ribbon()[1]), c.triangles);
    }
}

TEST_F(CarObjectDrawing, WithoutRibbonOrMarkersTheRouteIsStillDrawn) {
    CarObject& car = AddCar(carAt, R"(, "showLine": false, "showBrush": false)");
    Stroke(OnRoof(carAt), {OnGround(0, 3), OnGround(0, 4), OnGround(1, 5)});
    // The same count as with both switched on: one node from the press and three from the points.
    EXPECT_EQ(car.ownNodes().size(), 4u);
    EXPECT_TRUE(car.ribbon().empty());
    for (const auto& node : car.ownNodes()) {
        EXPECT_FALSE(node->marker());
    }
}

TEST_F(CarObjectDrawing, ClearRemovesTheRouteAndPutsTheCarBack) {
    CarObject& car = AddCar(carAt, R"(, "speed": 20, "enableSpeedController": false)");
    Tick();  // the start pose is taken when the car starts
    Stroke(OnRoof(carAt), {OnGround(0, 3), OnGround(0, 4), OnGround(1, 5)});
    Tick(10);
    ASSERT_GT(glm::distance(car.transform().position(), carAt), 1.0f) << "the car should have driven off";
    // The references are copied before clearing, because the car's own lists are empty afterwards
    // and could no longer show whether the objects were destroyed.
    std::vector<engine::Ref<engine::GameObject>> pieces = car.ribbon();
    for (const auto& node : car.ownNodes()) {
        pieces.push_back(node->marker());
    }

    car.Clear();
    EXPECT_NEAR(glm::distance(car.transform().position(), carAt), 0.0f, kTolerance);
    // The car is back in place at once, but the pieces are checked only after a frame has run.
    Tick();
    EXPECT_TRUE(car.ownNodes().empty());
    EXPECT_TRUE(car.ribbon().empty());
    for (const auto& piece : pieces) {
        EXPECT_FALSE(piece);
    }
    // The shared list still holds all four nodes, so whoever owns the level's route has to empty
    // it separately.
    EXPECT_EQ(nodes->Value()->size(), 4u) << "the level's route is not the car's to clear";

    // With nothing drawn, clearing does not move the car.
    car.transform().SetPosition(OnGround(3, 3));
    car.Clear();
    EXPECT_NEAR(glm::distance(car.transform().position(), OnGround(3, 3)), 0.0f, kTolerance);
}

TEST_F(CarObjectDrawing, DestroyingTheCarRemovesItsMarkersAndRibbon) {
    CarObject& car = AddCar(carAt);
    Stroke(OnRoof(carAt), {OnGround(0, 3), OnGround(0, 4)});
    // The car cannot be asked for its pieces once it is destroyed, so the references are collected
    // first.
    std::vector<engine::Ref<engine::GameObject>> pieces = car.ribbon();
    pieces.push_back(car.ownNodes().front()->marker());
    ASSERT_EQ(pieces.size(), 4u);  // two quads, a filler and a marker

    engine::Destroy(car.gameObject());
    Tick();
    for (const auto& piece : pieces) {
        EXPECT_FALSE(piece);
    }
}

TEST_F(CarObjectDrawing, StartingWritesTheDiagnosticLineOnce) {
    // The capture has to be in place before the car is added, or a line written while it starts
    // could be missed. Running three frames then shows that the line is not repeated.
    engine::LogCapture log;
    AddCar(carAt);
    Tick(3);
    EXPECT_EQ(log.Count("Current position is fixed"), 1u);
}

}  // namespace
}  // namespace Pellworth::test
