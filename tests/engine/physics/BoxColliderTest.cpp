// SPDX-License-Identifier: MIT
#include "engine/physics/BoxCollider.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "support/ExpectNear.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

using engine::test::ExpectNear;
using engine::test::kTolerance;

// Checks a box collider from two sides: built directly and asked for its world bounds, or
// described in JSON, parsed to a template and instantiated into the fixture's scene. The
// constructor must register BoxCollider before any text is parsed, because Parse hands that same
// registry to the template. The content tests then look at the copy, at the error's file and
// field, and at what is left in the scene and its physics after a failure.
class BoxColliderTest : public ::testing::Test {
protected:
    BoxColliderTest() { scene.componentRegistry().Register<BoxCollider>("BoxCollider"); }

    std::shared_ptr<const Template> Parse(const std::string& text) {
        // The path is only a label for the text; the tests on broken settings expect it back from
        // ContentError::file().
        return Template::Parse(Json::Parse(text), "templates/gate.json", scene.componentRegistry());
    }

    Scene scene;
};

// Bounds are aligned to the world axes, so a turned box gets the smallest upright box around it.
// For size 2 turned by 45° the half extent is cos 45° + sin 45° = √2, hence 2√2 along x and z.
// They are read right after the change, with no frame in between.
TEST_F(BoxColliderTest, BoundsFollowTheTransform) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> place;
        Vector3 center;
        Vector3 size;
    };
    const Case cases[] = {
        {"default unit box", [](BoxCollider&) {}, {0, 0, 0}, {1, 1, 1}},
        {"moved, sized, centre offset",
         [](BoxCollider& box) {
             box.transform().SetPosition({10, 0, -2});
             box.SetSize({2, 4, 6});
             // The offset is added to the position: {10, 0, -2} plus {0, 1, 0} gives the centre
             // {10, 1, -2}.
             box.SetCenter({0, 1, 0});
         },
         {10, 1, -2},
         {2, 4, 6}},
        {"turned 90° about y swaps x and z",
         [](BoxCollider& box) {
             box.SetSize({4, 2, 2});
             box.transform().SetRotation(Euler(0, 90, 0));
         },
         {0, 0, 0},
         {2, 2, 4}},
        {"turned 45° about y grows to the diagonal",
         [](BoxCollider& box) {
             box.SetSize({2, 2, 2});
             box.transform().SetRotation(Euler(0, 45, 0));
         },
         {0, 0, 0},
         {2 * std::sqrt(2.0f), 2, 2 * std::sqrt(2.0f)}},
        {"scale scales size and centre offset",
         [](BoxCollider& box) {
             // The negative z scale flips the offset to -1, but the size must stay positive, or
             // min and max would change places.
             box.transform().SetLocalScale({2, 3, -1});
             box.SetCenter({1, 1, 1});
         },
         {2, 3, -1},
         {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& box = scene.CreateGameObject("Box").AddComponent<BoxCollider>();
        c.place(box);
        const Bounds bounds = box.bounds();
        ExpectNear(bounds.center, c.center);
        ExpectNear(bounds.size, c.size);
        ExpectNear(bounds.min(), c.center - c.size * 0.5f);
        ExpectNear(bounds.max(), c.center + c.size * 0.5f);
        EXPECT_TRUE(bounds.Contains(c.center));
        EXPECT_TRUE(bounds.Contains(bounds.max())) << "the surface counts as inside";
        // Only y is pushed out, by 0.01; being outside on one axis is enough to be outside the
        // box.
        EXPECT_FALSE(bounds.Contains(bounds.max() + Vector3(0, 0.01f, 0)));
        scene.DestroyImmediate(box.gameObject());
    }
}

// Each object's scale is within bounds, but nested they multiply past what the physics world holds.
TEST_F(BoxColliderTest, ABoxScaledPastTheWorldByItsParentsIsRefused) {
    std::string nested = R"({"name": "Box", "components": [{"type": "BoxCollider", "size": [100, 1, 1]}]})";
    // Wraps from the inside out, so the box ends two levels down, which is the path the error must
    // name. Its width becomes 100 * 1000 * 1000 = 100,000,000 units, while the message speaks of
    // 100000.
    for (int i = 0; i < 2; ++i) {
        nested = R"({"name": "Scaled", "scale": [1000, 1, 1], "children": [)" + nested + "]}";
    }
    try {
        Instantiate(*Parse(nested));
        ADD_FAILURE() << "expected a content error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.field(), "children[0].children[0].components[0].size");
        EXPECT_NE(error.expectation().find("100000 units"), std::string::npos) << error.what();
    }
    // The refused box must not stay behind in the physics world.
    EXPECT_EQ(Physics::Of(scene).colliderCount(), 0u);
}

TEST_F(BoxColliderTest, ReadsItsSettingsFromATemplate) {
    const auto gate = Parse(R"({
        "name": "Gate", "position": [0, 0, 10],
        "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [6, 2, 0.5], "isTrigger": true}]
    })");
    GameObject& copy = Instantiate(*gate);
    const BoxCollider* collider = copy.GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    ExpectNear(collider->center(), {0, 1, 0});
    ExpectNear(collider->size(), {6, 2, 0.5f});
    EXPECT_TRUE(collider->isTrigger());

    // A copy is in its scene's physics as soon as it is made.
    RaycastHit hit;
    // The gate stands at z = 10 and is 0.5 deep, so its front face is at 9.75. The ray runs at y =
    // 1, the middle of the box once the centre offset is applied. Being a trigger does not hide it
    // from the cast.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.distance, 9.75f, kTolerance);

    // Without settings the collider must fall back to a unit box around the object's origin that
    // is no trigger.
    const auto plain = Parse(R"({"name": "Block", "components": [{"type": "BoxCollider"}]})");
    const BoxCollider* defaults = Instantiate(*plain).GetComponent<BoxCollider>();
    ExpectNear(defaults->center(), {0, 0, 0});
    ExpectNear(defaults->size(), {1, 1, 1});
    EXPECT_FALSE(defaults->isTrigger());
}

// Wrong types, a wrong element count, an unknown key and numbers out of range are all refused.
// 1e30 still fits a float and is merely too large; 1e39 and 1e300 do not fit one at all, so the
// range has to hold for them too.
TEST_F(BoxColliderTest, WrongSettingsStopTheContentCheckNamingTheField) {
    struct Case {
        const char* settings;
        const char* field;
    };
    const Case cases[] = {
        {R"("size": [1, -2, 1])", "size"},  {R"("size": [1, 2])", "size"},     {R"("center": "middle")", "center"},
        {R"("isTrigger": 1)", "isTrigger"}, {R"("trigger": true)", "trigger"},
        {R"("size": [1, 1000.5, 1])", "size"}, {R"("size": [1e30, 1, 1])", "size"}, {R"("size": [1, 1, 1e300])", "size"},
        {R"("center": [0, -1000.5, 0])", "center"}, {R"("center": [1e39, 0, 0])", "center"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Parsed outside the try block: the text is valid JSON and must parse, and the settings
        // are refused only when a copy is made.
        const auto broken =
            Parse(std::string(R"({"name": "Gate", "components": [{"type": "BoxCollider", )") + c.settings + "}]}");
        try {
            Instantiate(*broken);
            ADD_FAILURE() << "expected a content error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file(), "templates/gate.json");
            // The field is a longer path, so only a part of it is compared. The search minds upper
            // and lower case, so "trigger" is not satisfied by "isTrigger".
            EXPECT_NE(error.field().find(c.field), std::string::npos) << error.what();
        }
        // All cases share one scene, so an object or collider left by a failed copy would show
        // here.
        EXPECT_EQ(scene.objectCount(), 0u);
        EXPECT_EQ(Physics::Of(scene).colliderCount(), 0u);
    }
}

TEST_F(BoxColliderTest, AnInactiveCopyJoinsPhysicsWhenActivated) {
    const auto hidden = Parse(R"({"name": "Coin", "active": false, "components": [{"type": "BoxCollider"}]})");
    GameObject& coin = Instantiate(*hidden);
    const Ray ray{{0, 0, -5}, {0, 0, 1}};
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    // Joining happens within SetActive: the next cast finds the coin without a Tick.
    coin.SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
}

}  // namespace
}  // namespace engine
