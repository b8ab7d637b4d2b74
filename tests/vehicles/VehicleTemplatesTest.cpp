// SPDX-License-Identifier: MIT
#include "app/ContentFolder.hpp"
#include "engine/core/Layer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameTestScene.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/CarView.hpp"
#include "vehicles/CloneCarView.hpp"
#include "vehicles/Ground.hpp"

#include <gtest/gtest.h>

namespace Pellworth::test {
namespace {

// The shipped cars and ground carry what their views reach for.
TEST(VehicleTemplates, TheShippedCarsHaveTheirBodyEffectsAndSolidColliders) {
    GameTestScene world;
    const auto& prefabs = *world.content().prefabs;
    // One row for each shipped car, with what it must have. A null fire selects the search through
    // the car's own particle systems instead of the child lookup.
    struct Case {
        const char* what;
        std::shared_ptr<const engine::Template> original;
        engine::Layer layer;
        const char* fire;  // a child object, or null when the fire is one of the car's own effects
    };
    const Case cases[] = {
        {"leader", prefabs.car, engine::Layer::Default, "Fire"},
        {"follower", prefabs.cloneCar, engine::Layer::IgnoreRaycast, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& car = engine::Instantiate(*c.original);
        EXPECT_EQ(car.layer(), c.layer);
        const auto* collider = car.GetComponent<engine::BoxCollider>();
        // An assertion, not an expectation, because the collider is dereferenced right below and
        // again for the roof height.
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->isTrigger()) << "the track objects are the trigger volumes";
        // GetChild(0) needs a child to exist. The first child is taken to be the body, so the
        // order of children in the templates matters.
        ASSERT_GT(car.transform().childCount(), 0u);
        EXPECT_NE(car.transform().GetChild(0).gameObject().GetComponent<engine::Animator>(), nullptr);
        if (c.fire) {
            const engine::Transform* fire = car.transform().Find(c.fire);
            ASSERT_NE(fire, nullptr);
            EXPECT_FALSE(fire->gameObject().activeSelf());
            EXPECT_FALSE(fire->IsChildOf(car.transform().GetChild(0))) << "the fire must show while the body is hidden";
        } else {
            // On the car itself, not on the body that hides, rising above the roof, and quiet.
            const engine::ParticleSystem* fire = nullptr;
            // A car may carry several particle systems, so the effect's name picks the fire; if
            // two matched, the last would be taken.
            for (const auto& component : car.components()) {
                if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(component.get());
                    particles && particles->effect() == "fire") {
                    fire = particles;
                }
            }
            ASSERT_NE(fire, nullptr);
            EXPECT_FALSE(fire->isPlaying());
            // The offset is relative to the car while the bounds are in world space, so the car's
            // height is taken off first: a box reaching y = 0.6 on a car at y = -0.4 has its roof
            // at 1.0.
            EXPECT_GT(fire->offset().y, collider->bounds().max().y - car.transform().position().y);
        }
        // Removes this car before the next row makes its own.
        engine::Destroy(car);
    }
    // The view types differ between the two cars, so they are checked outside the shared loop.
    engine::GameObject& leader = engine::Instantiate(*prefabs.car);
    EXPECT_NE(leader.GetComponent<CarView>(), nullptr);
    EXPECT_NE(leader.GetComponent<Sketchway::CarObject>(), nullptr);
    engine::GameObject& follower = engine::Instantiate(*prefabs.cloneCar);
    EXPECT_NE(follower.GetComponent<CloneCarView>(), nullptr);
    // A frame with both cars in the scene must run without an exception, which gtest would report
    // as a failure.
    world.scene().Tick();
}

TEST(VehicleTemplates, TheShippedGroundCoversTheFieldJustBelowTheLevelsObjects) {
    GameTestScene world;
    engine::GameObject& ground = engine::Instantiate(*world.content().prefabs->ground);
    EXPECT_EQ(ground.layer(), engine::Layer::Ground);
    ASSERT_NE(ground.GetComponent<Sketchway::Ground>(), nullptr);
    const auto* collider = ground.GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const engine::Bounds bounds = collider->bounds();
    // The four edges may reach past the field but not fall short of it, so equality passes.
    EXPECT_LE(bounds.min().x, ContentFolder::kFieldMinX);
    EXPECT_GE(bounds.max().x, ContentFolder::kFieldMaxX);
    EXPECT_LE(bounds.min().z, ContentFolder::kFieldMinZ);
    EXPECT_GE(bounds.max().z, ContentFolder::kFieldMaxZ);
    // Home, gates and obstacles stand at -0.33, -0.38 and -0.4.
    EXPECT_LE(bounds.max().y, -0.4f + 1e-5f);
    // With the check above, this keeps the top between -0.45 and -0.4: low enough not to cover the
    // lowest objects, yet less than 0.05 beneath them.
    EXPECT_GT(bounds.max().y, -0.45f);
}

}  // namespace
}  // namespace Pellworth::test
