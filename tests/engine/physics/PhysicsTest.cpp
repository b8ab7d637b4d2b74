// SPDX-License-Identifier: MIT
#include "engine/physics/Physics.hpp"

#include "engine/core/Layer.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "support/ExpectNear.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace engine {
namespace {

using engine::test::ExpectNear;
using engine::test::kTolerance;

// Places boxes in a scene, casts rays at them and compares the collider, point, normal and
// distance that come back. Physics::Raycast takes no scene; it asks the current one, which in
// these tests is the fixture's own. Many tests change a box and cast again without a Tick, because
// a cast must see the world as it is at that moment. Cases that share a scene destroy their
// objects at the end of each round, or the next round's rays would meet them.
class PhysicsRaycast : public ::testing::Test {
protected:
    // The default size of 2 puts the faces one unit from the centre, so most expected distances
    // are the gap between centres less 1.
    BoxCollider& AddBox(const std::string& name, Vector3 position, Vector3 size = Vector3(2.0f),
                        Layer layer = Layer::Default) {
        GameObject& object = scene.CreateGameObject(name);
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        BoxCollider& collider = object.AddComponent<BoxCollider>();
        collider.SetSize(size);
        return collider;
    }

    // The name of the first object hit, or "" for no hit.
    std::string FirstHit(const Ray& ray, float maxDistance = Physics::kInfinity) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, maxDistance)) {
            return "";
        }
        // Checked on each hit, so every test that goes through this helper also proves that
        // transform and collider belong together.
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        return hit.collider->name();
    }

    Scene scene;
};

TEST_F(PhysicsRaycast, HitsTheFaceTheRayMeetsFirst) {
    BoxCollider& box = AddBox("Box", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    struct Case {
        const char* what;
        Ray ray;
        float maxDistance;
        bool hits;
        Vector3 point;
        Vector3 normal;
        float distance;
    };
    const float inf = Physics::kInfinity;
    // Distances are in world units whatever the direction's length: {0, 3, 0} from y = -5 still
    // gives 4. The slanted ray falls from y = 4 to y = 1 in three diagonal steps, 3√2. The limit
    // itself still counts as a hit. The corner ray is within the z slab from t = 1.9 to 3.9 but
    // enters the x slab only at t = 4, so it misses. A ray that starts inside the box does not hit
    // it.
    const Case cases[] = {
        {"from the left", {{-5, 0, 0}, {1, 0, 0}}, inf, true, {-1, 0, 0}, {-1, 0, 0}, 4},
        {"from above, off centre", {{0.5f, 5, -0.25f}, {0, -1, 0}}, inf, true, {0.5f, 1, -0.25f}, {0, 1, 0}, 4},
        {"from behind", {{0, 0, 9}, {0, 0, -1}}, inf, true, {0, 0, 1}, {0, 0, 1}, 8},
        {"a direction that is not unit length", {{0, -5, 0}, {0, 3, 0}}, inf, true, {0, -1, 0}, {0, -1, 0}, 4},
        {"slanted onto the top", {{-3, 4, 0}, {1, -1, 0}}, inf, true, {0, 1, 0}, {0, 1, 0}, 3 * std::sqrt(2.0f)},
        {"exactly as far as the limit", {{-5, 0, 0}, {1, 0, 0}}, 4, true, {-1, 0, 0}, {-1, 0, 0}, 4},
        {"just short of the limit", {{-5, 0, 0}, {1, 0, 0}}, 3.99f, false, {}, {}, 0},
        {"pointing away", {{-5, 0, 0}, {-1, 0, 0}}, inf, false, {}, {}, 0},
        {"alongside, outside", {{-5, 1.01f, 0}, {1, 0, 0}}, inf, false, {}, {}, 0},
        {"past a corner, through both slabs at different times", {{-5, 0, 2.9f}, {1, 0, -1}}, inf, false, {}, {}, 0},
        {"no direction", {{-5, 0, 0}, {0, 0, 0}}, inf, false, {}, {}, 0},
        {"negative limit", {{-5, 0, 0}, {1, 0, 0}}, -1, false, {}, {}, 0},
        {"from inside", {{0.5f, 0, 0}, {1, 0, 0}}, inf, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs through the world and through the collider alone; both ways must give the
        // same answer, including on misses and limits.
        for (const bool throughWorld : {true, false}) {
            SCOPED_TRACE(throughWorld ? "Physics::Raycast" : "BoxCollider::Raycast");
            RaycastHit hit;
            const bool hits =
                throughWorld ? Physics::Raycast(c.ray, hit, c.maxDistance) : box.Raycast(c.ray, hit, c.maxDistance);
            ASSERT_EQ(hits, c.hits);
            // Point, normal and distance are compared only for hits; the miss cases leave them
            // empty.
            if (!c.hits) {
                continue;
            }
            ExpectNear(hit.point, c.point);
            ExpectNear(hit.normal, c.normal);
            EXPECT_NEAR(hit.distance, c.distance, kTolerance);
            EXPECT_EQ(hit.collider, &box);
            EXPECT_EQ(hit.transform, &box.transform());
        }
    }
}

// The ray must meet the box's real faces, not its upright bounds. For the diamond, the face on the
// left is the line z - x = √2, so at z = 0.5 it is met at x = 0.5 - √2, about -0.91. The point
// (1.2, 1.2) lies inside the bounds, which reach 1.41 on both axes, but 1.2 + 1.2 = 2.4 is past
// the diamond's edge.
TEST_F(PhysicsRaycast, TurnedAndScaledBoxesAreHitWhereTheyStand) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> place;
        Ray ray;
        bool hits;
        Vector3 point;
        Vector3 normal;
    };
    const float root2 = std::sqrt(2.0f);
    const Case cases[] = {
        // A unit-half box turned 45° about y is a diamond with corners at ±√2 on x and z.
        {"turned, onto a slanted face",
         [](BoxCollider& box) { box.transform().SetRotation(Euler(0, 45, 0)); },
         {{-5, 0, 0.5f}, {1, 0, 0}},
         true,
         {0.5f - root2, 0, 0.5f},
         glm::normalize(Vector3(-1, 0, 1))},
        {"turned, reaching past where the unturned box ends",
         [](BoxCollider& box) { box.transform().SetRotation(Euler(0, 45, 0)); },
         {{-5, 0, 1.3f}, {1, 0, 0}},
         true,
         {1.3f - root2, 0, 1.3f},
         glm::normalize(Vector3(-1, 0, 1))},
        {"turned, missing past a corner its bounds would cover",
         [](BoxCollider& box) { box.transform().SetRotation(Euler(0, 45, 0)); },
         {{1.2f, 5, 1.2f}, {0, -1, 0}},
         false,
         {},
         {}},
        {"scaled along x",
         [](BoxCollider& box) {
             // Half the size is 1, scaled by 4 the box spans x from -4 to 4.
             box.transform().SetLocalScale({4, 1, 1});
         },
         {{-9, 0, 0}, {1, 0, 0}},
         true,
         {-4, 0, 0},
         {-1, 0, 0}},
        {"mirrored by a negative scale",
         [](BoxCollider& box) {
             // The mirrored box still spans -3 to 3, and its normal must point out of the box,
             // towards the ray, not be flipped with the scale.
             box.transform().SetLocalScale({-3, 1, 1});
         },
         {{-9, 0, 0}, {1, 0, 0}},
         true,
         {-3, 0, 0},
         {-1, 0, 0}},
        {"scaled and turned 90° about z: long along y",
         [](BoxCollider& box) {
             // The scale works along the box's own x, and the turn then lays that long side along
             // y, so the bottom face is at y = -4.
             box.transform().SetLocalScale({4, 1, 1});
             box.transform().SetRotation(Euler(0, 0, 90));
         },
         {{0, -9, 0}, {0, 1, 0}},
         true,
         {0, -4, 0},
         {0, -1, 0}},
        {"scaled and turned, narrow across",
         [](BoxCollider& box) {
             // Same box, met from the side: only 1 unit to each side along x, and y = 3 is still
             // within its ±4.
             box.transform().SetLocalScale({4, 1, 1});
             box.transform().SetRotation(Euler(0, 0, 90));
         },
         {{-9, 3, 0}, {1, 0, 0}},
         true,
         {-1, 3, 0},
         {-1, 0, 0}},
        {"centre offset, scaled by a parent",
         [this](BoxCollider& box) {
             GameObject& parent = scene.CreateGameObject("Parent");
             parent.transform().SetLocalScale({2, 2, 2});
             parent.transform().SetPosition({0, 10, 0});
             // False keeps the local values, so the parent's scale of 2 really enlarges the box
             // and its offset.
             box.transform().SetParent(&parent.transform(), false);
             box.transform().SetLocalPosition({0, 0, 0});
             box.SetCenter({1, 0, 0});  // 2 along x in the world; the box spans x 0..4
         },
         {{-9, 10, 0}, {1, 0, 0}},
         true,
         {0, 10, 0},
         {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& box = AddBox("Box", {0, 0, 0});
        c.place(box);
        RaycastHit hit;
        const bool hits = Physics::Raycast(c.ray, hit);
        EXPECT_EQ(hits, c.hits);
        // The collider is also asked alone, and must agree with the world about a turned or scaled
        // box.
        RaycastHit alone;
        EXPECT_EQ(box.Raycast(c.ray, alone), c.hits);
        // The values are compared only if a hit was both expected and found; a wrong answer has
        // already been reported above.
        if (hits && c.hits) {
            ExpectNear(hit.point, c.point);
            ExpectNear(hit.normal, c.normal);
            EXPECT_NEAR(hit.distance, glm::length(c.point - c.ray.origin), kTolerance);
            ExpectNear(alone.point, c.point);
        }
        // The last case hangs the box under a parent, so the root goes, taking the box with it. In
        // the other cases the root is the box's own object.
        scene.DestroyImmediate(box.transform().root().gameObject());
    }
}

// Far is at x = 10 in every case, so it is the answer whenever Near drops out. Being a trigger or
// an obstacle does not take a box out of ray casts; the IgnoreRaycast layer, a disabled collider
// and an inactive object or parent do.
TEST_F(PhysicsRaycast, FindsTheNearestColliderThatTakesPart) {
    // A ray along +x meets Near first, then Far.
    const Ray ray{{-10, 0, 0}, {1, 0, 0}};
    struct Case {
        const char* what;
        std::function<void(BoxCollider& near)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"both take part", [](BoxCollider&) {}, "Near"},
        {"the near one is a trigger volume", [](BoxCollider& near) { near.SetIsTrigger(true); }, "Near"},
        {"the near one ignores ray casts", [](BoxCollider& near) { near.gameObject().SetLayer(Layer::IgnoreRaycast); },
         "Far"},
        {"the near one is an obstacle", [](BoxCollider& near) { near.gameObject().SetLayer(Layer::Obstacle); }, "Near"},
        {"the near one is disabled", [](BoxCollider& near) { near.SetEnabled(false); }, "Far"},
        {"the near one's object is inactive", [](BoxCollider& near) { near.gameObject().SetActive(false); }, "Far"},
        {"the near one's parent is inactive",
         [this](BoxCollider& near) {
             GameObject& parent = scene.CreateGameObject("Parent");
             near.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         },
         "Far"},
        {"the near one moved out of the way",
         [](BoxCollider& near) {
             // Now spans y from 4 to 6, above the ray at y = 0.
             near.transform().SetPosition({0, 5, 0});
         },
         "Far"},
        {"the near one moved behind the far one",
         [](BoxCollider& near) {
             // Near's front face is now at x = 19 and Far's at x = 9, so the order of hits turns
             // around.
             near.transform().SetPosition({20, 0, 0});
         },
         "Far"},
        {"the near one shrank out of the ray's way",
         [](BoxCollider& near) {
             // Size and centre are both needed: a thin box around y = 0 would still be hit.
             // Together they put it between y = 0.95 and 1.05.
             near.SetSize({2, 0.1f, 2});
             near.SetCenter({0, 1, 0});
         },
         "Far"},
        {"the ray starts inside the near one",
         [](BoxCollider& near) {
             // The box now surrounds the ray's origin, and a box is not hit from inside, so the
             // cast must go on to Far.
             near.transform().SetPosition({-10, 0, 0});
         },
         "Far"},
        {"the near one was destroyed",
         [this](BoxCollider& near) {
             // The only case that runs a frame before the cast, so that the destruction has gone
             // through.
             Destroy(near.gameObject());
             scene.Tick();
         },
         "Far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& near = AddBox("Near", {0, 0, 0});
        BoxCollider& far = AddBox("Far", {10, 0, 0});
        c.change(near);
        // Asked at once, without a frame in between: the cast sees the world as it is now.
        EXPECT_EQ(FirstHit(ray), c.expected);
        // Cleans up by root rather than through near, which may be destroyed already or sit under
        // a Parent that has to go too.
        for (GameObject* root : scene.rootObjects()) {
            scene.DestroyImmediate(*root);
        }
        (void)far;
    }
}

// Covers both switches, the collider's own and its object's. The object stays off across a Tick,
// to show that a step does not bring it back, and both return at once without one.
TEST_F(PhysicsRaycast, SwitchedOffCollidersComeBackWhenSwitchedOn) {
    BoxCollider& box = AddBox("Box", {0, 0, 0});
    const Ray ray{{-10, 0, 0}, {1, 0, 0}};
    box.SetEnabled(false);
    EXPECT_EQ(FirstHit(ray), "");
    box.SetEnabled(true);
    EXPECT_EQ(FirstHit(ray), "Box");
    box.gameObject().SetActive(false);
    scene.Tick();
    EXPECT_EQ(FirstHit(ray), "");
    box.gameObject().SetActive(true);
    EXPECT_EQ(FirstHit(ray), "Box");
}

TEST_F(PhysicsRaycast, EndlessRaysReachFarAndLimitsCutThemShort) {
    AddBox("Far", {5000, 0, 0});
    const Ray fromFarAway{{-20000, 0, 0}, {1, 0, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(fromFarAway, hit));
    EXPECT_NEAR(hit.distance, 24999.0f, 0.01f);
    EXPECT_FALSE(Physics::Raycast(fromFarAway, hit, 24998.0f));
    EXPECT_TRUE(Physics::Raycast(fromFarAway, hit, 25000.0f));
}

TEST_F(PhysicsRaycast, EqualDistancesGoToTheOlderCollider) {
    // Two boxes with the same front face: the answer must not depend on how Bullet stores them.
    AddBox("Older", {0, 0, 0}, {2, 2, 2});
    // Centre -0.5 and width 1 make it span x from -1 to 0, so it shares the front face at x = -1
    // with the older box, 9 units from the ray's start.
    AddBox("Newer", {-0.5f, 0, 0}, {1, 2, 2});
    const Ray ray{{-10, 0.5f, 0}, {1, 0, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
    EXPECT_EQ(hit.collider->name(), "Older");
}

TEST_F(PhysicsRaycast, ManyCollidersStillGiveTheNearest) {
    // A row of a thousand boxes; the broadphase must still hand the exact test the nearest one.
    for (int i = 0; i < 1000; ++i) {
        // Boxes are 2 wide and 3 apart, which leaves a gap of one unit between neighbours along x;
        // z steps through 0 to 6 and starts over.
        AddBox("Box" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, static_cast<float>(i % 7)});
    }
    // The boxes end at x = 1000 and begin again at 1001, so x = 1000.5 runs through the gap for
    // every z.
    const Ray ray{{1000.5f, 0, -10}, {0, 0, 1}};  // between the boxes at x = 999 and 1002
    EXPECT_EQ(FirstHit(ray), "");
    // Box 500 covers z from 2 to 4, so this ray passes beside it, while the next one, at z = 3,
    // lands on it.
    const Ray down{{1500, 50, 0}, {0, -1, 0}};  // x = 1500 is box 500, at z = 500 % 7 = 3
    EXPECT_EQ(FirstHit(down), "");
    const Ray onto{{1500, 50, 3}, {0, -1, 0}};
    EXPECT_EQ(FirstHit(onto), "Box500");
}

// A cast on one collider asks that collider only: neither its IgnoreRaycast layer nor the box in
// front matters. The distance is 19, from x = -10 to its face at x = 9. Being disabled still
// counts, so the last cast misses.
TEST_F(PhysicsRaycast, ASingleColliderCastIgnoresLayerAndOthers) {
    BoxCollider& hidden = AddBox("Hidden", {10, 0, 0}, Vector3(2.0f), Layer::IgnoreRaycast);
    AddBox("InFront", {0, 0, 0});
    const Ray ray{{-10, 0, 0}, {1, 0, 0}};
    RaycastHit hit;
    ASSERT_TRUE(hidden.Raycast(ray, hit));
    EXPECT_EQ(hit.collider, &hidden);
    EXPECT_NEAR(hit.distance, 19.0f, kTolerance);
    hidden.SetEnabled(false);
    EXPECT_FALSE(hidden.Raycast(ray, hit));
}

TEST_F(PhysicsRaycast, ABoxMovedSinceTheStepIsHitWhereItIsNow) {
    // A ray cast between two steps must see boxes where they are, also boxes that stood still
    // long enough to be kept apart from the moving ones.
    for (const int stillFrames : {0, 100}) {
        SCOPED_TRACE(stillFrames);
        BoxCollider& box = AddBox("Box", {0, 0, 0});
        for (int frame = 0; frame < stillFrames; ++frame) {
            scene.Tick();
        }
        const Ray atOld{{0, 10, 0}, {0, -1, 0}};
        const Ray atNew{{20, 10, 0}, {0, -1, 0}};
        EXPECT_EQ(FirstHit(atOld), "Box");
        box.transform().SetPosition({20, 0, 0});
        // The old place is checked as well as the new one: a box that is still found where it was
        // would be just as wrong.
        EXPECT_EQ(FirstHit(atOld), "");
        EXPECT_EQ(FirstHit(atNew), "Box");
        // The step takes in the move before the box goes back, so the second move starts from a
        // box that has just been stepped elsewhere.
        scene.Tick();
        box.transform().SetPosition({0, 0, 0});
        EXPECT_EQ(FirstHit(atNew), "");
        EXPECT_EQ(FirstHit(atOld), "Box");
        scene.DestroyImmediate(box.gameObject());
    }
}

TEST_F(PhysicsRaycast, RaysBetweenStepsSeeEveryWayABoxCanMove) {
    // Between two steps a ray cast brings only changed boxes up to date; every way of moving a box
    // must count as a change, also through its parent or its own centre and size. The box starts
    // at the origin, a child of a parent at x = 10.
    struct Case {
        const char* what;
        float nowAtX;
        std::function<void(BoxCollider& box, Transform& parent, Transform& elsewhere)> move;
    };
    // The box's local x is -10, and each expected place follows from it. Parent at 30: 30 - 10 =
    // 20. Parent turned by 180°: 10 + 10 = 20. Parent scaled by 2: 10 - 20 = -10. New parent at 20
    // with the local place kept: 20 - 10 = 10.
    const Case cases[] = {
        {"moved itself", 20,
         [](BoxCollider& box, Transform&, Transform&) {
             box.transform().SetPosition({20, 0, 0});
         }},
        {"moved locally", 20,
         [](BoxCollider& box, Transform&, Transform&) {
             box.transform().SetLocalPosition({10, 0, 0});
         }},
        {"parent moved", 20,
         [](BoxCollider&, Transform& parent, Transform&) {
             parent.SetPosition({30, 0, 0});
         }},
        {"parent turned", 20,
         [](BoxCollider&, Transform& parent, Transform&) {
             parent.SetRotation(glm::angleAxis(glm::radians(180.0f), Vector3(0, 1, 0)));
         }},
        {"parent scaled", -10,
         [](BoxCollider&, Transform& parent, Transform&) { parent.SetLocalScale(Vector3(2.0f)); }},
        {"new parent", 10,
         [](BoxCollider& box, Transform&, Transform& elsewhere) { box.transform().SetParent(&elsewhere, false); }},
        {"centre changed", 20,
         [](BoxCollider& box, Transform&, Transform&) {
             box.SetCenter({20, 0, 0});
         }},
        {"size changed", 20,
         [](BoxCollider& box, Transform&, Transform&) {
             // This box does not move but grows, to x from -21 to 21. It still covers its old
             // place, which is why the test does not ask for a miss there after the change.
             box.SetSize({42, 2, 2});
         }},
    };
    for (const int stillFrames : {1, 100}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(stillFrames) + " frames");
            GameObject& parent = scene.CreateGameObject("Parent");
            parent.transform().SetPosition({10, 0, 0});
            GameObject& elsewhere = scene.CreateGameObject("Elsewhere");
            elsewhere.transform().SetPosition({20, 0, 0});
            BoxCollider& box = AddBox("Box", {0, 0, 0});
            // Without the second argument the box keeps its world place at the origin, which makes
            // its local x -10 under the parent at 10.
            box.transform().SetParent(&parent.transform());
            for (int frame = 0; frame < stillFrames; ++frame) {
                scene.Tick();
            }
            const Ray atOld{{0, 10, 0}, {0, -1, 0}};
            const Ray atNew{{c.nowAtX, 10, 0}, {0, -1, 0}};
            ASSERT_EQ(FirstHit(atOld), "Box");
            // Shows that the new place is empty beforehand; otherwise the hit after the change
            // would prove nothing.
            ASSERT_EQ(FirstHit(atNew), "");
            c.move(box, parent.transform(), elsewhere.transform());
            EXPECT_EQ(FirstHit(atNew), "Box");
            // The box goes with whichever of the two holds it: the parent, or elsewhere in the new
            // parent case.
            scene.DestroyImmediate(parent);
            scene.DestroyImmediate(elsewhere);
        }
    }
}

// Does without the fixture, whose own scene would be one more. The scene made last is the current
// one, and when it ends the one before it is current again.
TEST(PhysicsScene, EachSceneHasItsOwnWorld) {
    Scene outer;
    outer.CreateGameObject("Outer").AddComponent<BoxCollider>();
    const Ray ray{{-10, 0, 0}, {1, 0, 0}};
    RaycastHit hit;
    {
        Scene inner;
        EXPECT_EQ(&Physics::Current(), &Physics::Of(inner));
        // Outer's box stands right in the ray's way, so a miss here means the cast looks only into
        // the inner world.
        EXPECT_FALSE(Physics::Raycast(ray, hit));
        inner.CreateGameObject("Inner").AddComponent<BoxCollider>();
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.collider->name(), "Inner");
    }
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->name(), "Outer");
    // The inner box was never added to the outer world, nor did the end of the inner scene take
    // anything out of it.
    EXPECT_EQ(Physics::Of(outer).colliderCount(), 1u);
}

}  // namespace
}  // namespace engine
