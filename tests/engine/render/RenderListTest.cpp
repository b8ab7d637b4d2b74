// SPDX-License-Identifier: MIT
#include "engine/render/RenderList.hpp"

#include "engine/core/Json.hpp"
#include "engine/render/AnimationPoses.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/TemplateBuilder.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Checks what a RenderList gathers from a scene: batches of mesh instances, blob shadows, ribbons,
// billboards and labels. A test builds its objects in the fixture's scene, mostly with AddShape,
// then calls Collect and looks at the list it gets back. The list shows the scene as it was at
// that call, so changes have to be made before it. Shapes that share a mesh and a material land in
// one batch, and each instance is a world matrix whose column 3 holds the position.
const Material kRed{{0.9f, 0.2f, 0.15f, 1.0f}, {0.0f, 0.0f, 0.0f}};
const Material kYellow{{0.95f, 0.75f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}};

// GoogleTest builds a new fixture for every test, so each starts with an empty scene.
class RenderListTest : public ::testing::Test {
protected:
    // The position is relative to the parent, or to the world when there is none. The renderer is
    // returned so that a test can disable it, swap its mesh or reach its object.
    MeshRenderer& AddShape(const std::string& mesh, const Material& material, Vector3 position,
                           Transform* parent = nullptr) {
        GameObject& object = scene.CreateGameObject(mesh, parent);
        object.transform().SetLocalPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(ProceduralMeshes::Find(mesh));
        renderer.SetMaterial(material);
        return renderer;
    }

    // Starts from a new list on each call, so nothing is carried over from an earlier collection.
    RenderList Collect() {
        RenderList list;
        list.Collect(scene, Time::time());
        return list;
    }

    Scene scene;
};

// Draws grow with the distinct mesh-and-material pairs, never with the number of cars.
TEST_F(RenderListTest, AThousandCarsOfTwoColoursMakeTwoBatches) {
    for (int i = 0; i < 1000; ++i) {
        AddShape("car", i % 2 == 0 ? kRed : kYellow, {0.0f, 0.685f, 3.0f * static_cast<float>(i)});
    }
    // Has the same material as half of the cars but another mesh, so it makes a third batch: 500
    // red cars, 500 yellow cars and 1 box.
    AddShape("box", kRed, {0.0f, -0.5f, 0.0f});
    const RenderList list = Collect();
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.instanceCount(), 1001u);
    std::size_t cars = 0;
    for (const DrawBatch& batch : list.batches()) {
        if (batch.mesh->name() == "car") {
            EXPECT_EQ(batch.instances.size(), 500u);
            ++cars;
        }
    }
    EXPECT_EQ(cars, 2u);
}

// Five cones go in, and four are hidden in different ways: a disabled renderer, an inactive
// object, an inactive parent and no mesh.
TEST_F(RenderListTest, HiddenThingsAreNotDrawn) {
    AddShape("cone", kRed, {0, 0.6f, 0});
    AddShape("cone", kRed, {2, 0.6f, 0}).SetEnabled(false);
    AddShape("cone", kRed, {4, 0.6f, 0}).gameObject().SetActive(false);
    GameObject& hiddenParent = scene.CreateGameObject("Hidden");
    AddShape("cone", kRed, {6, 0.6f, 0}, &hiddenParent.transform());
    // The child is active itself; it is hidden through its parent alone.
    hiddenParent.SetActive(false);
    MeshRenderer& meshless = AddShape("cone", kRed, {8, 0.6f, 0});
    meshless.SetMesh(nullptr);
    const RenderList list = Collect();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.instanceCount(), 1u);
    // The cones stand at different x, so x = 0 proves that the one left is the visible one and not
    // just any one.
    EXPECT_FLOAT_EQ(list.batches()[0].instances[0][3].x, 0.0f);
}

TEST_F(RenderListTest, ChildrenStandWhereTheirParentsPutThem) {
    GameObject& car = scene.CreateGameObject("Car");
    car.transform().SetPosition({10.0f, 0.0f, 5.0f});
    // The quarter turn carries the car's own z onto the world's x, so the child 2 ahead of its
    // parent at (10, 0, 5) stands at about (12, 0.685, 5).
    car.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    AddShape("car", kRed, {0.0f, 0.685f, 2.0f}, &car.transform());
    const RenderList list = Collect();
    ASSERT_EQ(list.instanceCount(), 1u);
    const Vector3 at(list.batches()[0].instances[0][3]);
    const Vector3 expected = car.transform().TransformPoint({0.0f, 0.685f, 2.0f});
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
}

TEST_F(RenderListTest, ThingsOnTheGroundCastShadowsAndTheGroundDoesNot) {
    GameObject& ground = scene.CreateGameObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the level the car stands
    // on.
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.transform().SetLocalScale({30.0f, 1.0f, 70.0f});
    AddShape("box", kYellow, {0, 0, 0}, &ground.transform());
    MeshRenderer& car = AddShape("car", kRed, {0.0f, 0.685f, 0.0f});
    // Half of the height 1.37 is 0.685, the y given above, so the car just touches the ground. It
    // is longer along z than along x, which the shadow's radius.y has to follow.
    car.transform().SetLocalScale({1.41f, 1.37f, 2.64f});
    AddShape("box", kRed, {0.0f, 40.0f, 0.0f});  // far above: no shadow
    const RenderList list = Collect();
    ASSERT_EQ(list.shadows().size(), 1u);
    const BlobShadow& shadow = list.shadows()[0];
    EXPECT_NEAR(shadow.center.x, 0.0f, 1e-3f);
    EXPECT_NEAR(shadow.center.z, 0.0f, 1e-3f);
    EXPECT_GT(shadow.radius.y, shadow.radius.x) << "a car's shadow is longer than wide";
    // The shadow is near full strength because the car rests on the ground; the box 40 up casts
    // none.
    EXPECT_GT(shadow.strength, 0.9f);
}

// Collecting is what a run without a window does for its layout; a shape made on first draw is
// gathered, and shadowed by the box it will fill, without being made.
TEST_F(RenderListTest, AShapeNotMadeYetIsGatheredWithoutBeingMade) {
    int makes = 0;
    const auto mesh =
        std::make_shared<const Mesh>("tall", Mesh::Bounds{.min = Vector3(-0.5f), .max = Vector3(0.5f)}, [&makes] {
            ++makes;
            return ProceduralMeshes::Box();
        });
    MeshRenderer& shape = AddShape("box", kRed, {0.0f, 0.5f, 0.0f});
    // Replaces the box mesh that AddShape put on before anything is collected. The new one
    // declares the same unit cube, so at y = 0.5 it rests on the ground and gets a shadow.
    shape.SetMesh(mesh);
    const RenderList list = Collect();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].mesh, mesh);
    ASSERT_EQ(list.shadows().size(), 1u);
    // The declared box is as wide as it is deep, so its shadow is round.
    EXPECT_NEAR(list.shadows()[0].radius.x, list.shadows()[0].radius.y, 1e-4f);
    EXPECT_EQ(makes, 0);
    EXPECT_FALSE(mesh->made());
}

TEST_F(RenderListTest, RibbonsParticlesAndLabelsAreGathered) {
    auto& line = scene.CreateGameObject("Route").AddComponent<LineRenderer>();
    line.SetPositions({{0, 0, 0}, {0, 0, 5}, {3, 0, 8}});
    // One point makes no segment, so this line must not appear among the ribbons.
    scene.CreateGameObject("Short").AddComponent<LineRenderer>().SetPositions({{0, 0, 0}});

    GameObject& fire = scene.CreateGameObject("Fire");
    fire.transform().SetPosition({1.0f, 1.0f, 1.0f});
    auto& particles = fire.AddComponent<ParticleSystem>();  // plays on awake
    auto& stopped = scene.CreateGameObject("Done").AddComponent<ParticleSystem>();
    stopped.Stop();

    GameObject& gate = scene.CreateGameObject("label");
    gate.transform().SetPosition({0.0f, 3.6f, 10.0f});
    gate.AddComponent<Text>().SetText("+3");
    // A Text without any words is left out, so only the gate's label is counted.
    scene.CreateGameObject("empty").AddComponent<Text>();

    const RenderList list = Collect();
    ASSERT_EQ(list.ribbons().size(), 1u);
    EXPECT_EQ(list.ribbons()[0].points.size(), 3u);
    EXPECT_TRUE(particles.isPlaying());
    EXPECT_FALSE(list.billboards().empty());
    ASSERT_EQ(list.labels().size(), 1u);
    EXPECT_EQ(list.labels()[0].text, "+3");
    EXPECT_FLOAT_EQ(list.labels()[0].position.y, 3.6f);
}

TEST_F(RenderListTest, AParticleSystemEmitsFromItsOffsetInTheObjectsFrame) {
    // Turned a quarter round y, the object carries an offset along its own x onto the world's -z.
    RegisterRenderComponents(scene.componentRegistry());
    const auto car = Template::Parse(
        Json::Parse(
            R"({"name": "Car", "components": [{"type": "ParticleSystem", "effect": "puff", "offset": [20, 0, 0]}]})"),
        "templates/car.json", scene.componentRegistry());
    // The offset of 20 along the object's x turns into (0, 0, -20), so particles are expected
    // round (5, 0, -20). An offset left unturned would put them round (25, 0, 0).
    Instantiate(*car, {5.0f, 0.0f, 0.0f}, Euler(0.0f, 90.0f, 0.0f));
    const RenderList list = Collect();
    ASSERT_FALSE(list.billboards().empty());
    Vector3 centre(0.0f);
    for (const Billboard& billboard : list.billboards()) {
        // Averages the positions, because single particles are scattered; the checks below leave 3
        // units for that.
        centre += billboard.position / static_cast<float>(list.billboards().size());
    }
    EXPECT_NEAR(centre.x, 5.0f, 3.0f);
    EXPECT_NEAR(centre.z, -20.0f, 3.0f);
}

TEST_F(RenderListTest, TheUserInterfaceIsLeftToTheOverlay) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& prompt = scene.CreateGameObject("Prompt", &canvas.transform());
    prompt.AddComponent<Text>().SetText("SWIPE TO DRAW");
    // A mesh under the canvas is left out as well, so the whole branch is skipped and not just its
    // texts.
    AddShape("box", kRed, {0, 0, 0}, &canvas.transform());
    const RenderList list = Collect();
    EXPECT_TRUE(list.labels().empty());
    EXPECT_TRUE(list.batches().empty());
}

TEST_F(RenderListTest, ACrashKnocksTheSkinAskewAndABounceSettles) {
    MeshRenderer& skin = AddShape("car", kRed, {0, 0, 0});
    auto& animator = skin.gameObject().AddComponent<Animator>();
    // Returns a copy of the matrix, because the list it is read from is gone once the statement
    // ends.
    const auto pose = [&] { return Collect().batches()[0].instances[0]; };
    EXPECT_EQ(pose(), Matrix4(1.0f));

    animator.SetTrigger("bounce");
    // Pose takes the time as an argument, so the test can look at later moments counted from this
    // start without waiting for them.
    const float start = animator.lastTriggerTime();
    // Just past its length the bounce must be back at exactly the identity, with no leftover
    // offset; a quarter of the way in it must differ.
    EXPECT_EQ(AnimationPoses::Pose(animator, start + AnimationPoses::kBounceSeconds + 0.01f), Matrix4(1.0f));
    EXPECT_NE(AnimationPoses::Pose(animator, start + AnimationPoses::kBounceSeconds * 0.25f), Matrix4(1.0f));

    animator.SetTrigger("crash");
    const Matrix4 lying = AnimationPoses::Pose(animator, start + 10.0f);
    EXPECT_NE(lying, Matrix4(1.0f)) << "a wreck stays wrecked";
    // Column 1 is where the skin's own up axis points. For a pure rotation its y is the cosine of
    // the tilt, so less than 0.99 means more than about 8 degrees.
    EXPECT_LT(Vector3(lying[1]).y, 0.99f) << "tipped over, not upright";
}

}  // namespace
}  // namespace engine
