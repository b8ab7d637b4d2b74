// SPDX-License-Identifier: MIT
#include "vehicles/CarObject.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/time/Time.hpp"
#include "vehicles/VehicleTestScene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::Vector3;
using Sketchway::CarObject;
using Sketchway::CarObjectStates;

constexpr float kFrame = engine::Time::kHeadlessDeltaTime;
constexpr float kFixed = engine::Time::kFixedDeltaTime;

Vector3 OnRoof(Vector3 position) { return position + Vector3(0.0f, 1.0f, 0.0f); }

// A leader car on the test ground that the tests drive by drawing real strokes.
class CarObjectDriving : public ::testing::Test, public VehicleTestScene {
protected:
    CarObject& Car(const std::string& settings) {
        CarObject& car = AddCar(carAt, settings);
        startSubscription = startMoving->Subscribe([this] { ++starts; });
        return car;
    }

    // Draws the points after the first node and lets go; the car is then ready to set off.
    void Draw(const std::vector<Vector3>& points) { Stroke(OnRoof(carAt), points); }

    // Published speeds of the next frames.
    std::vector<float> Speeds(int frames) {
        std::vector<float> speeds;
        for (int i = 0; i < frames; ++i) {
            Tick();
            speeds.push_back(speed->Value());
        }
        return speeds;
    }

    Vector3 carAt = OnGround(0.0f, 0.0f);
    int starts = 0;
    engine::Subscription startSubscription;
};

TEST_F(CarObjectDriving, SetsOffOnTheFirstNodeOnceAndDrivesToTheLastAtItsSpeed) {
    CarObject& car = Car(R"(, "speed": 10, "enableSpeedController": false, "height": 0.5)");
    Draw({OnGround(0, 4), OnGround(0, 8)});
    ASSERT_EQ(car.ownNodes().size(), 3u);
    const Vector3 first = car.ownNodes()[0]->Position();
    const Vector3 last = car.ownNodes()[2]->Position();
    // The release frame already saw the car ready and, in the same frame or the next, set it off.
    while (starts == 0 && engine::Time::frameCount() < 10) {
        Tick();
    }
    ASSERT_EQ(starts, 1);
    EXPECT_NEAR(car.transform().position().y, first.y + 0.5f, 1e-4f);
    EXPECT_NEAR(car.gameObject().GetComponent<engine::BoxCollider>()->size().x, 1.41f, 1e-6f);
    EXPECT_NEAR(car.gameObject().GetComponent<engine::BoxCollider>()->size().z, 2.64f, 1e-6f);
    // Its first target is the node it was just put on; from the next frame on it drives.
    EXPECT_EQ(speed->Value(), 0.0f);
    Tick();
    EXPECT_EQ(speed->Value(), 10.0f * kFixed);

    Tick(200);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(glm::distance(car.transform().position(), last + Vector3(0, 0.5f, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(car.state(), CarObjectStates::Start) << "at the end of its route during play the car waits for more";
    EXPECT_EQ(speed->Value(), 0.0f);
    EXPECT_EQ(car.GetIndex(), 3);
}

TEST_F(CarObjectDriving, ANodeReachedWithinOneStepCostsTwoFramesAndTheSpeedDropsInTheSecond) {
    // 0.6 a step and nodes 0.55 apart: every short segment is landed on in one frame and
    // recognised as reached in the next, in which the car stands.
    Car(R"(, "speed": 30, "enableSpeedController": false)");
    Draw({OnGround(0, 2.5f), OnGround(0, 3.05f), OnGround(0, 3.6f), OnGround(0, 4.15f), OnGround(0, 4.7f)});
    while (starts == 0) {
        Tick();
    }
    std::vector<float> speeds{speed->Value()};
    const std::vector<float> later = Speeds(13);
    speeds.insert(speeds.end(), later.begin(), later.end());
    const float s = 30.0f * kFixed;
    // On the first node at once; about 1.5 to the second node takes three steps; then two frames a node.
    EXPECT_EQ(speeds, (std::vector<float>{0, s, s, s, 0, s, 0, s, 0, s, 0, s, 0, 0}));
}

TEST_F(CarObjectDriving, TheSpeedControllerStartsAtItsFloorAndGainsOneFrameTimePerCall) {
    CarObject& car = Car(R"(, "speed": 4, "limitedSpeed": 0.1, "steerAngleThreshold": 5)");
    Draw({OnGround(0, 40)});
    while (starts == 0) {
        Tick();
    }
    // The start frame's target is the first node itself: one call lifts the controller to its floor
    // and the car publishes nothing. From then on two calls a frame, the published one the second.
    EXPECT_EQ(speed->Value(), 0.0f);
    float expected = 0.1f;
    for (const float published : Speeds(20)) {
        expected += 2.0f * kFrame;
        EXPECT_NEAR(published, expected * kFixed, 1e-6f);
    }
    EXPECT_LT(expected, car.topSpeed());
}

TEST_F(CarObjectDriving, TheSpeedControllerSlowsForSharpBendsDownToItsFloor) {
    // A zigzag: every new target is a sharp turn, so the controller only loses speed.
    CarObject& car = Car(R"(, "speed": 4, "limitedSpeed": 0.5)");
    Draw({OnGround(0, 6), OnGround(6, 6), OnGround(6, 12), OnGround(0, 12), OnGround(0, 18)});
    while (starts == 0) {
        Tick();
    }
    for (const float published : Speeds(60)) {
        EXPECT_NEAR(published, 0.5f * kFixed, 1e-6f);
    }
    EXPECT_EQ(car.state(), CarObjectStates::Moving);
}

TEST_F(CarObjectDriving, EndOfRouteOutsidePlayKeepsTheCarMovingUntilPlayResumes) {
    CarObject& car = Car(R"(, "speed": 20, "enableSpeedController": false)");
    gameState->SetValue(GameState::FINISH);
    Draw({OnGround(0, 3)});
    Tick(60);
    EXPECT_EQ(car.state(), CarObjectStates::Moving);
    gameState->SetValue(GameState::PLAY);
    Tick();
    EXPECT_EQ(car.state(), CarObjectStates::Start);
}

TEST_F(CarObjectDriving, AnExtendedRouteDrivesOnFromTheFirstNewNodeWithoutANewStart) {
    CarObject& car = Car(R"(, "speed": 20, "enableSpeedController": false)");
    Draw({OnGround(0, 3)});
    Tick(60);
    ASSERT_EQ(car.state(), CarObjectStates::Start);
    const Vector3 parked = car.transform().position();

    // Every stroke begins on the car; its nodes continue the old route.
    Stroke(OnRoof(parked), {OnGround(0, 6), OnGround(3, 8)});
    // The press on the car already adds the point under it, then the two drawn ones.
    ASSERT_EQ(car.ownNodes().size(), 5u);
    Tick(80);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(glm::distance(car.transform().position(), car.ownNodes().back()->Position()), 0.0f, 1e-4f);
}

TEST_F(CarObjectDriving, AFinishedCarPublishesTheFinishSpeedEveryFrame) {
    Car(R"(, "speed": 20, "enableSpeedController": false)");
    Tick(3);
    isfinished->SetValue(true);
    for (const float published : Speeds(5)) {
        EXPECT_EQ(published, CarObject::kFinishedSpeed);
    }
    Draw({OnGround(0, 3)});
    for (const float published : Speeds(30)) {
        EXPECT_EQ(published, CarObject::kFinishedSpeed);
    }
}

TEST_F(CarObjectDriving, WithoutTopSpeedTheCarHoldsItsTargetButPublishesNothing) {
    CarObject& car = Car(R"(, "speed": 5)");
    Draw({OnGround(0, 20)});
    Tick(5);
    car.SetTopSpeed(0.0f);
    const Vector3 stopped = car.transform().position();
    for (const float published : Speeds(30)) {
        EXPECT_EQ(published, 0.0f);
    }
    EXPECT_NEAR(glm::distance(car.transform().position(), stopped), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Pellworth::test
