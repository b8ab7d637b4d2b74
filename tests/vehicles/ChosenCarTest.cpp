// SPDX-License-Identifier: MIT
#include "vehicles/ChosenCar.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "vehicles/CarEntity.hpp"
#include "vehicles/CloneCarView.hpp"
#include "vehicles/VehicleTestScene.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Pellworth::test {
namespace {

// Spawns one leader and one follower, then chooses a van and a bus in turn and checks what each
// body wears after every choice. The cars are spawned once, before the loop, so the bus pass shows
// that a choice reaches cars that are already drawn. Every body takes its mesh from the item's
// body name, while the leader takes paint and the follower takes followerPaint.
const GarageItem kVan{.name = "VAN",
                      .body = "car_van",
                      .paint = {0.07f, 0.65f, 0.59f, 1.0f},
                      .followerPaint = {0.58f, 0.9f, 0.85f, 1.0f},
                      .price = 150};
const GarageItem kBus{.name = "BUS",
                      .body = "car_bus",
                      .paint = {1.0f, 0.7f, 0.0f, 1.0f},
                      .followerPaint = {1.0f, 0.91f, 0.64f, 1.0f},
                      .price = 320};

// A leader and a follower whose bodies are drawn, as the shipped cars' are.
class ChosenCarTest : public ::testing::Test, public VehicleTestScene {
protected:
    // The FinishBody child starts inactive, so the test also covers dressing a body that is not
    // showing yet. The caller has to Dispose the returned entity.
    std::shared_ptr<CarEntity> SpawnLeader() {
        const auto original = Parse(R"({"name": "Car",
            "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 3]},
                           {"type": "CarObject", "brushExplanationDistance": 0.5, "height": 0},
                           {"type": "CarView", "finishBody": "FinishBody"}],
            "children": [{"name": "Skin", "components": [{"type": "MeshRenderer", "mesh": "car"}]},
                         {"name": "FinishBody", "active": false, "components": [{"type": "MeshRenderer", "mesh": "car"}]}]})");
        return std::make_shared<CarEntity>(LeaderContext(original));
    }

    // Builds the view straight from a template, without a CloneCarEntity, so SetMain must be
    // called by hand. Its finishBody names Skin itself, so there is only one body to check.
    CloneCarView& SpawnFollower() {
        const auto original = Parse(R"({"name": "CloneCar", "layer": "IgnoreRaycast",
            "components": [{"type": "CloneCarView", "finishBody": "Skin"}],
            "children": [{"name": "Skin", "components": [{"type": "MeshRenderer", "mesh": "car"}]}]})");
        engine::GameObject& object = engine::Instantiate(*original);
        auto* view = object.GetComponent<CloneCarView>();
        view->SetMain(CloneCarView::Ctx{.Crowd = crowd, .Owner = nullptr, .Athome = true});
        return *view;
    }

    // Nothing is checked for null here: the child must exist and carry a MeshRenderer.
    static const engine::MeshRenderer& Body(const engine::GameObject& car, const char* child = "Skin") {
        return *car.transform().Find(child)->gameObject().GetComponent<engine::MeshRenderer>();
    }
};

TEST_F(ChosenCarTest, TheLeaderAndTheFollowersWearTheChosenCarAndChangeWithTheChoice) {
    ChosenCar& chosen = ChosenCar::Of(scene());
    chosen.Choose(kVan);
    const auto leader = SpawnLeader();
    const CloneCarView& follower = SpawnFollower();
    // The renderers are bound by reference once, so each pass reads their current mesh and
    // material.
    const struct {
        const char* what;
        const engine::MeshRenderer& body;
        bool leads;
    } bodies[] = {
        {"leader", Body(*leader->car()), true},
        {"leader at the finish", Body(*leader->car(), "FinishBody"), true},
        {"follower", Body(follower.gameObject()), false},
    };
    for (const GarageItem& item : {kVan, kBus}) {
        chosen.Choose(item);
        for (const auto& b : bodies) {
            SCOPED_TRACE(std::string(item.name) + ", " + b.what);
            // This one is an ASSERT because the next line reads through the pointer.
            ASSERT_NE(b.body.mesh(), nullptr);
            EXPECT_EQ(b.body.mesh()->name(), item.body);
            EXPECT_EQ(b.body.material().color, b.leads ? item.paint : item.followerPaint)
                << "the leader keeps standing out from the followers";
        }
    }
    // Disposed while the fixture's scene still exists.
    leader->Dispose();
}

}  // namespace
}  // namespace Pellworth::test
