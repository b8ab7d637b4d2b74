// SPDX-License-Identifier: MIT
#include "engine/scene/Transform.hpp"

#include "engine/core/Math.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "support/ExpectNear.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace engine {
namespace {

using engine::test::ExpectNear;
using engine::test::kTolerance;

// Rotations q and -q are the same rotation; compare what they do to the axes.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // Two perpendicular axes pin a rotation completely, since the third follows from them, so the
    // right axis needs no check of its own.
    ExpectNear(actual * kForward, expected * kForward);
    ExpectNear(actual * kUp, expected * kUp);
}

// Google Test builds a new fixture for each TEST_F, so objects made in one test are never seen by
// the next.
class TransformTest : public ::testing::Test {
protected:
    // A null parent puts the object at the root of the scene. The object belongs to the scene, so
    // the returned reference must not be used after the fixture is gone.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent).transform();
    }

    Scene scene;
};

// The angles are in degrees, in the order pitch (x), yaw (y), roll (z). A positive pitch tips
// forward down, a positive yaw turns it towards +x, and roll spins about forward and so leaves it
// alone.
TEST(Euler, ForwardFollowsTheDesignersAngles) {
    struct Case {
        Vector3 degrees;
        Vector3 forward;
    };
    // The last row tells the orders apart. Pitching (0, 0, 1) by 45 gives (0, -0.707, 0.707), and
    // the yaw of 90 then carries z into x. With the yaw first, forward would be (1, 0, 0), which a
    // pitch about x cannot move.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{0, 180, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 0, 90}, {0, 0, 1}},
        // Roll first, then pitch, then yaw: a pitched-down car turned right still looks right and down.
        {{45, 90, 0}, {0.7071068f, -0.7071068f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z);
        ExpectNear(Euler(c.degrees) * kForward, c.forward);
    }
}

TEST_F(TransformTest, WorldPlacementComposesParentPlacement) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Euler(0, 90, 0));
    parent.SetLocalScale(Vector3(2.0f));
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({0, 0, 1});

    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then
    // shifted by the parent's position to (12, 0, 0). Another order of these steps gives another
    // point.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), Vector3(2.0f));
    ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
    // The inverse undoes the steps backwards: less the position it is (2, 0, 0), turned back (0,
    // 0, 2), and halved (0, 0, 1).
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // A world setter has to solve for the local value: (10, 4, 0) lies (0, 4, 0) from the parent,
    // the yaw leaves y alone, and the scale of 2 halves it to (0, 2, 0).
    child.SetPosition({10, 4, 0});
    ExpectNear(child.localPosition(), {0, 2, 0});
    // To face world forward under a parent yawed by 90, the child needs a local yaw of -90.
    child.SetRotation(IdentityRotation());
    ExpectSameRotation(child.localRotation(), Euler(0, -90, 0));
    ExpectNear(child.forward(), kForward);
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalPlacementAsAsked) {
    struct Case {
        const char* name;
        bool worldPositionStays;
    };
    // Both rounds share one scene, so the second adds another "Parent" and "Car" beside the first
    // pair. That is harmless because the checks go by reference and not by name.
    for (const Case& c : {Case{"world stays", true}, Case{"local stays", false}}) {
        SCOPED_TRACE(c.name);
        Transform& parent = Make("Parent");
        parent.SetPositionAndRotation({5, 1, -3}, Euler(0, 90, 0));
        parent.SetLocalScale(Vector3(2.0f));
        Transform& car = Make("Car");
        car.SetPositionAndRotation({1, 2, 3}, Euler(0, 45, 0));
        car.SetLocalScale(Vector3(3.0f));

        // When the world placement stays, the local one is recomputed: position (-3, 0.5, -2), yaw
        // -45, scale 1.5. When the local placement stays, the car jumps in the world, to (11, 5,
        // -5).
        car.SetParent(&parent, c.worldPositionStays);
        ASSERT_EQ(car.parent(), &parent);
        ASSERT_EQ(&parent.GetChild(0), &car);
        if (c.worldPositionStays) {
            ExpectNear(car.position(), {1, 2, 3});
            ExpectSameRotation(car.rotation(), Euler(0, 45, 0));
            ExpectNear(car.lossyScale(), Vector3(3.0f));
        } else {
            ExpectNear(car.localPosition(), {1, 2, 3});
            ExpectSameRotation(car.localRotation(), Euler(0, 45, 0));
            ExpectNear(car.localScale(), Vector3(3.0f));
        }

        // And back out to the root: the world placement is what it was under the parent.
        const Vector3 worldBefore = car.position();
        // Leaving out the second argument keeps the world placement. The position to compare with
        // was read just before, because it differs between the rounds.
        car.SetParent(nullptr);
        EXPECT_EQ(car.parent(), nullptr);
        EXPECT_EQ(parent.childCount(), 0u);
        ExpectNear(car.position(), worldBefore);
    }
}

// A loop in the parent chain would leave a walk up to the root without an end, so both the direct
// and the indirect loop are refused.
TEST_F(TransformTest, RefusesToParentUnderItselfOrItsDescendants) {
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    EXPECT_THROW(root.SetParent(&root), std::invalid_argument);
    EXPECT_THROW(root.SetParent(&child), std::invalid_argument);
    // The refusal must come before any link is touched: after the throws both parents are as they
    // were.
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(child.parent(), &root);
}

TEST_F(TransformTest, FindsDescendantsByPathAndKeepsChildOrder) {
    Transform& car = Make("Car");
    Transform& skin = Make("Skin", &car);
    Transform& fire = Make("Fire", &skin);
    Transform& wheels = Make("Wheels", &car);
    Transform& moved = Make("Moved");
    // An object that joins by SetParent goes to the end of the child list, here index 2, although
    // it was created at the root.
    moved.SetParent(&car);

    struct Case {
        const char* path;
        const Transform* expected;
    };
    // A path starts at the children of the searched transform and each part goes down one level.
    // So "Fire" alone misses the grandchild, "Car/Skin" fails because the car is no child of
    // itself, and the empty path gives the car.
    const Case cases[] = {
        {"Skin", &skin},   {"Skin/Fire", &fire},    {"Wheels", &wheels},   {"", &car},
        {"Fire", nullptr}, {"Skin/Smoke", nullptr}, {"Car/Skin", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(car.Find(c.path), c.expected);
    }
    // Fire is a grandchild and does not count. The assertion stops the test here if the indexes
    // read below would not exist.
    ASSERT_EQ(car.childCount(), 3u);
    EXPECT_EQ(&car.GetChild(0), &skin);
    EXPECT_EQ(&car.GetChild(1), &wheels);
    EXPECT_EQ(&car.GetChild(2), &moved);
    EXPECT_EQ(&fire.root(), &car);
    EXPECT_TRUE(fire.IsChildOf(car));
    EXPECT_FALSE(car.IsChildOf(fire));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivatesTheBranch) {
    GameObject& hidden = scene.CreateGameObject("Hidden");
    hidden.SetActive(false);
    GameObject& car = scene.CreateGameObject("Car");
    car.transform().SetParent(&hidden.transform());
    // The object's own flag is untouched by the move; only the state combined with its ancestors
    // changes, which is why leaving the hidden parent brings it back without a SetActive call.
    EXPECT_TRUE(car.activeSelf());
    EXPECT_FALSE(car.activeInHierarchy());
    car.transform().SetParent(nullptr);
    EXPECT_TRUE(car.activeInHierarchy());
}

TEST_F(TransformTest, WorldStampMovesWithEveryChangeUpTheChainAndOnlyThen) {
    Transform& root = Make("Root");
    Transform& car = Make("Car", &root);
    Transform& body = Make("Body", &car);
    Transform& sibling = Make("Sibling", &car);
    Transform& elsewhere = Make("Elsewhere");
    struct Case {
        const char* change;
        std::function<void()> apply;
        // True also where the world placement itself is kept, as in body.SetParent: a changed
        // stamp means "look again", not "has moved".
        bool bodyMayHaveMoved;
    };
    // The rows run in order and build on each other. By the time the former root moves, the car
    // hangs under "Elsewhere", so root is no longer in the body's chain and must not touch its
    // stamp.
    const Case cases[] = {
        {"its own local position",
         [&] {
             body.SetLocalPosition({1, 0, 0});
         },
         true},
        {"its own world rotation", [&] { body.SetRotation(Euler(0, 30, 0)); }, true},
        {"its parent's local rotation", [&] { car.SetLocalRotation(Euler(0, 90, 0)); }, true},
        {"its parent's world position",
         [&] {
             car.SetPosition({0, 0, 5});
         },
         true},
        {"the root's scale", [&] { root.SetLocalScale(Vector3(2.0f)); }, true},
        {"a new parent that has not moved for long", [&] { body.SetParent(&elsewhere); }, true},
        {"going back under its old parent", [&] { body.SetParent(&car); }, true},
        {"its parent going under a new parent", [&] { car.SetParent(&elsewhere); }, true},
        {"a sibling's move",
         [&] {
             sibling.SetLocalPosition({3, 0, 0});
         },
         false},
        {"the move of its former root",
         [&] {
             root.SetPosition({7, 0, 7});
         },
         false},
        {"reading the world placement", [&] { static_cast<void>(body.position() + car.forward()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The stamps are compared for difference alone, so nothing here relies on them growing.
        const std::uint64_t before = body.worldStamp();
        c.apply();
        EXPECT_EQ(body.worldStamp() != before, c.bodyMayHaveMoved);
    }
}

}  // namespace
}  // namespace engine
