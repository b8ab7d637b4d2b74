// SPDX-License-Identifier: MIT
#include "game/ConvoyFormation.hpp"

#include "engine/core/Math.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "support/ExpectNear.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Pellworth {
namespace {

using engine::Vector3;

// The start convoy: every car a child of the home, on its centre; the home turned round as it is
// in a level.
struct StartConvoy {
    // The cars get no position of their own here, so any spread a test sees comes from Arrange.
    StartConvoy(int n, Vector3 homePosition, Vector3 homeScale = Vector3(1.0f)) {
        engine::GameObject& homeObject = scene.CreateGameObject("Home");
        homeObject.transform().SetPosition(homePosition);
        homeObject.transform().SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
        homeObject.transform().SetLocalScale(homeScale);
        home = &homeObject.transform();
        for (int i = 0; i < n; ++i) {
            engine::GameObject& car = scene.CreateGameObject("Car");
            car.transform().SetParent(home, false);
            cars.emplace_back(&car.transform());
        }
    }

    // Declared before home and cars, which point at transforms inside it and must not be used once
    // it is gone.
    engine::Scene scene;
    engine::Transform* home = nullptr;
    CarList cars;
};

using engine::test::ExpectNear;
using engine::test::kTolerance;

// Cars in a row stand 2 apart about the middle, so two sit at ±1 and three at −2, 0 and 2. Four
// and five cars form two rows 4 apart, at z −1.5 and 2.5, or at 2 and −2 when inverse. Six and
// nine cars are expected to stay on the home's centre.
TEST(ConvoyFormation, SpreadsTheStartConvoyByItsSizeAndDrivingDirection) {
    const struct {
        int n;
        bool inverse;
        std::vector<Vector3> local;  // in the home's frame, entry by entry
    } cases[] = {
        {1, false, {{0, 0, 0}}},
        {2, false, {{1, 0, 0}, {-1, 0, 0}}},
        {2, true, {{1, 0, 0}, {-1, 0, 0}}},
        {3, true, {{2, 0, 0}, {0, 0, 0}, {-2, 0, 0}}},
        {4, false, {{2, 0, -1.5f}, {0, 0, -1.5f}, {-2, 0, -1.5f}, {1, 0, 2.5f}}},
        {4, true, {{2, 0, 2}, {0, 0, 2}, {-2, 0, 2}, {1, 0, -2}}},
        {5, false, {{2, 0, -1.5f}, {0, 0, -1.5f}, {-2, 0, -1.5f}, {1, 0, 2.5f}, {-1, 0, 2.5f}}},
        {5, true, {{2, 0, 2}, {0, 0, 2}, {-2, 0, 2}, {1, 0, -2}, {-1, 0, -2}}},
        {6, false, std::vector<Vector3>(6, Vector3(0.0f))},
        {9, true, std::vector<Vector3>(9, Vector3(0.0f))},
    };
    // Away from the origin, so a result that left out the home's position would not match.
    const Vector3 homePosition{10.0f, -0.33f, 0.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " cars, inverse " << c.inverse);
        StartConvoy convoy(c.n, homePosition);
        ConvoyFormation::Arrange(convoy.cars, c.inverse);
        for (int i = 0; i < c.n; ++i) {
            SCOPED_TRACE(i);
            engine::Transform& car = *convoy.cars[static_cast<std::size_t>(i)];
            EXPECT_EQ(car.parent(), nullptr);
            // The home is turned round: its local x and z point along world −x and −z.
            const Vector3 local = c.local[static_cast<std::size_t>(i)];
            // For the first of four cars, not inverse, local (2, 0, −1.5) turns into (−2, 0, 1.5),
            // and adding the home gives (8, −0.33, 1.5).
            ExpectNear(car.position(), homePosition + Vector3(-local.x, local.y, -local.z));
        }
    }
}

// The first of two cars has local x 1; the scale makes that 2 and the half turn −2, with the
// second car as its mirror image.
TEST(ConvoyFormation, AScaledHomeScalesTheSpacing) {
    StartConvoy convoy(2, {0.0f, 0.0f, 0.0f}, Vector3(2.0f));
    ConvoyFormation::Arrange(convoy.cars, false);
    ExpectNear(convoy.cars[0]->position(), {-2.0f, 0.0f, 0.0f});
    ExpectNear(convoy.cars[1]->position(), {2.0f, 0.0f, 0.0f});
}

}  // namespace
}  // namespace Pellworth
