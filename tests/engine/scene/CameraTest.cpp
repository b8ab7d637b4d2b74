// SPDX-License-Identifier: MIT
#include "engine/scene/Camera.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "support/ExpectNear.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Checks the camera's mapping between world and screen in both directions, its lens settings, and
// which camera counts as the main one. Most geometry tests build a world point from the camera's
// own axes, project it and compare pixels, or send a ray through a pixel and project points of
// that ray back. Screen points have their origin at the bottom left and carry the depth along the
// view direction in z. The remaining tests change lens values directly or through a settings
// reader, and follow the main camera while cameras wake, are disabled or are destroyed. Pixel
// comparisons allow this much error, as they scale small rounding errors up by the screen size.
constexpr float kPixelTolerance = 0.05f;
using engine::test::ExpectNear;
using engine::test::kTolerance;

// The pose is set before the camera is added. The component belongs to the scene's object, so the
// returned reference is good only until that object or scene goes away.
Camera& MakeCamera(Scene& scene, Vector3 position, Vector3 eulerDegrees, const std::string& name = "Camera") {
    GameObject& object = scene.CreateGameObject(name);
    object.transform().SetPositionAndRotation(position, Euler(eulerDegrees));
    return object.AddComponent<Camera>();
}

struct Placement {
    const char* name;
    Vector3 position;
    Vector3 euler;
};

// Shared by several tests so that each rule is checked under pitch, turn and roll, not just along
// the world axes, where a swapped axis or sign could go unnoticed.
const std::vector<Placement> kPlacements{
    {"at the origin looking along +z", {0, 0, 0}, {0, 0, 0}},
    {"the level camera looking down at the ground", {0, 14, -14}, {40, 0, 0}},
    {"turned to look along +x", {5, 1, 2}, {0, 90, 0}},
    {"pitched, turned and rolled", {-3, 7, 11}, {-20, 135, 30}},
};

TEST(Camera, WhatLiesAheadRightAndAboveShowsAtTheCentreRightAndTop) {
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        Scene scene;
        const Camera& camera = MakeCamera(scene, placement.position, placement.euler);
        const Transform& eye = camera.transform();
        for (const float depth : {0.5f, 10.0f, 500.0f}) {
            SCOPED_TRACE(depth);
            const Vector3 ahead = eye.position() + eye.forward() * depth;
            // The default screen is 1080 by 1920, so its centre is 540, 960. The third value is
            // the depth, which must come back unchanged.
            ExpectNear(camera.WorldToScreenPoint(ahead), {540, 960, depth}, kPixelTolerance);

            // The sideways offset grows with the depth, so the shift on the screen is the same at
            // each depth: about 166 pixels with a 60 degree view.
            const Vector3 right = camera.WorldToScreenPoint(ahead + eye.right() * (depth * 0.1f));
            EXPECT_GT(right.x, 540 + 1);
            EXPECT_NEAR(right.y, 960, kPixelTolerance);
            const Vector3 above = camera.WorldToScreenPoint(ahead + eye.up() * (depth * 0.1f));
            EXPECT_NEAR(above.x, 540, kPixelTolerance);
            EXPECT_GT(above.y, 960 + 1);
        }
        // Depth is signed: a point behind the eye gives a negative z, and moving it sideways
        // changes nothing. Callers can use the sign to tell what is out of sight.
        EXPECT_NEAR(camera.WorldToScreenPoint(eye.position() - eye.forward() * 5.0f + eye.right()).z, -5.0f,
                    kTolerance);
        // Level with the eye the depth is zero and the perspective division has no useful result,
        // so only z is checked.
        EXPECT_NEAR(camera.WorldToScreenPoint(eye.position() + eye.right() * 3.0f).z, 0.0f, kTolerance);
    }
}

TEST(Camera, WorldPlusXShowsOnTheRightWhenLookingAlongPlusZ) {
    Scene scene;
    const Camera& camera = MakeCamera(scene, {0, 14, -14}, {40, 0, 0});
    const Vector3 leftOfCentre = camera.WorldToScreenPoint({-3, 0, 5});
    const Vector3 rightOfCentre = camera.WorldToScreenPoint({3, 0, 5});
    EXPECT_LT(leftOfCentre.x, 540);
    EXPECT_GT(rightOfCentre.x, 540);
    // Looking down at the ground, farther ground lies higher on the screen.
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 20}).y, camera.WorldToScreenPoint({0, 0, 0}).y);
}

struct ProjectionCase {
    const char* name;
    int width;
    int height;
    float fieldOfView;
    Vector3 inCameraSpace;  // x along right, y along up, z along forward
    Vector2 expectedPixel;
};

TEST(Camera, TheFieldOfViewIsVerticalAndTheAspectComesFromTheScreen) {
    // About 5.77. Width follows from height through the aspect, which makes the half width about
    // 3.25 in portrait and 10.26 in landscape.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));  // at depth 10 with a 60 degree view
    const float portraitHalfWidth = halfHeight * 1080.0f / 1920.0f;
    const float landscapeHalfWidth = halfHeight * 1920.0f / 1080.0f;
    const std::vector<ProjectionCase> cases{
        {"top edge", 1080, 1920, 60, {0, halfHeight, 10}, {540, 1920}},
        {"bottom edge", 1080, 1920, 60, {0, -halfHeight, 10}, {540, 0}},
        {"right edge of a portrait screen", 1080, 1920, 60, {portraitHalfWidth, 0, 10}, {1080, 960}},
        {"top left corner", 1080, 1920, 60, {-portraitHalfWidth, halfHeight, 10}, {0, 1920}},
        {"halfway to the right", 1080, 1920, 60, {portraitHalfWidth / 2, 0, 10}, {810, 960}},
        {"right edge of a landscape screen", 1920, 1080, 60, {landscapeHalfWidth, 0, 10}, {1920, 540}},
        {"a 90 degree view reaches as high as it is deep", 1080, 1920, 90, {0, 10, 10}, {540, 1920}},
    };
    for (const ProjectionCase& projection : cases) {
        SCOPED_TRACE(projection.name);
        Scene scene;
        Screen::SetResolution(projection.width, projection.height);
        // Placed away from the origin and turned, so that a mapping which ignored the pose would
        // fail.
        Camera& camera = MakeCamera(scene, {1, 2, 3}, {0, -90, 0});
        camera.SetFieldOfView(projection.fieldOfView);
        const Transform& eye = camera.transform();
        // Carries the case's camera space offset into the world along the camera's own axes.
        const Vector3 world = eye.position() + eye.right() * projection.inCameraSpace.x +
                              eye.up() * projection.inCameraSpace.y + eye.forward() * projection.inCameraSpace.z;

        EXPECT_EQ(camera.pixelWidth(), projection.width);
        EXPECT_EQ(camera.pixelHeight(), projection.height);
        ExpectNear(camera.WorldToScreenPoint(world), Vector3(projection.expectedPixel, projection.inCameraSpace.z),
                   kPixelTolerance);
        const Ray ray = camera.ScreenPointToRay(projection.expectedPixel);
        // Directions are compared rather than origins, because the ray starts on the near plane
        // and not at the eye.
        ExpectNear(ray.direction, glm::normalize(world - eye.position()), kTolerance);
    }
}

TEST(Camera, HeadlessRunsSeeAPortraitScreen) {
    Scene scene;
    const Camera& camera = MakeCamera(scene, {}, {});
    EXPECT_EQ(camera.pixelWidth(), 1080);
    EXPECT_EQ(camera.pixelHeight(), 1920);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
    EXPECT_THROW(Screen::SetResolution(0, 1920), std::invalid_argument);
    EXPECT_THROW(Screen::SetResolution(1080, -1), std::invalid_argument);
    // A refused resolution must leave the previous one in place.
    EXPECT_EQ(Screen::width(), 1080);
}

TEST(Camera, ARayThroughAScreenPointProjectsBackOntoThatPoint) {
    // Includes the corners, a fraction of a pixel and a point outside the screen, where the
    // mapping has to keep working as well.
    const std::vector<Vector2> screenPoints{{540, 960}, {0, 0}, {1080, 1920}, {100, 1800}, {1079.5f, 3}, {-200, 2500}};
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        Scene scene;
        const Camera& camera = MakeCamera(scene, placement.position, placement.euler);
        for (const Vector2 point : screenPoints) {
            SCOPED_TRACE(testing::Message() << "screen point " << point.x << ", " << point.y);
            const Ray ray = camera.ScreenPointToRay(point);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, kTolerance);
            // Rays start on the near plane, so the origin's depth is the near distance for each
            // pixel, not just for the centre.
            EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane(), kTolerance);
            float previousDepth = 0.0f;
            for (const float distance : {0.0f, 3.0f, 40.0f, 900.0f}) {
                const Vector3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(back.x, point.x, kPixelTolerance);
                EXPECT_NEAR(back.y, point.y, kPixelTolerance);
                // Depth must grow along the ray. As the comparison starts from 0, the first round
                // also shows that the origin lies in front of the eye.
                EXPECT_GT(back.z, previousDepth);
                previousDepth = back.z;
            }
            // A Vector3 screen point is the same point; its z does not matter.
            const Ray fromVector3 = camera.ScreenPointToRay(Vector3(point, 77.0f));
            ExpectNear(fromVector3.origin, ray.origin, kTolerance);
            ExpectNear(fromVector3.direction, ray.direction, kTolerance);
        }
    }
}

TEST(Camera, TheRayThroughTheCentreIsTheForwardDirection) {
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        Scene scene;
        const Camera& camera = MakeCamera(scene, placement.position, placement.euler);
        const Ray ray = camera.ScreenPointToRay(Vector2(540, 960));
        ExpectNear(ray.direction, camera.transform().forward(), kTolerance);
        // Only on the centre ray is the origin exactly the near distance from the eye; towards the
        // edges the near plane is further away.
        ExpectNear(ray.origin, camera.transform().position() + camera.transform().forward() * camera.nearClipPlane(),
                   kTolerance);
    }
}

TEST(Camera, TheCentreRayOfTheLevelCameraMeetsTheGroundAheadOfIt) {
    Scene scene;
    const Camera& camera = MakeCamera(scene, {0, 14, -14}, {40, 0, 0});
    const Ray ray = camera.ScreenPointToRay(Vector2(540, 960));
    // Solves for the distance at which the ray's height reaches 0. It is positive here because the
    // origin is above the ground and the direction points down.
    const float distance = -ray.origin.y / ray.direction.y;
    // The eye is 14 up and looks down at 40 degrees, so the ray lands 14 / tan(40), about 16.68,
    // ahead of it, at z 2.68.
    ExpectNear(ray.GetPoint(distance), {0, 0, -14 + 14 / std::tan(glm::radians(40.0f))}, 1e-3f);
}

TEST(Camera, TheRendererMatricesMapTheViewOntoOpenGlClipSpace) {
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        Scene scene;
        Camera& camera = MakeCamera(scene, placement.position, placement.euler);
        camera.SetFarClipPlane(200.0f);
        const Transform& eye = camera.transform();
        const auto toNdc = [&camera](Vector3 world) {
            const Vector4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * Vector4(world, 1.0f);
            // The perspective division turns clip space into the range -1 to 1. It needs a w other
            // than 0, which holds for points ahead of the eye like those used here.
            return Vector3(clip) / clip.w;
        };
        // OpenGL depth runs from -1 at the near plane to 1 at the far plane.
        EXPECT_NEAR(toNdc(eye.position() + eye.forward() * camera.nearClipPlane()).z, -1.0f, kTolerance);
        EXPECT_NEAR(toNdc(eye.position() + eye.forward() * 200.0f).z, 1.0f, 1e-3f);

        const Vector3 world = eye.position() + eye.forward() * 30.0f + eye.right() * 4.0f - eye.up() * 2.0f;
        const Vector3 screen = camera.WorldToScreenPoint(world);
        const Vector3 ndc = toNdc(world);
        // Maps -1 to 1 onto 0 to 1080, so what the renderer draws lands on the pixel that
        // WorldToScreenPoint reports.
        EXPECT_NEAR((ndc.x + 1.0f) * 540.0f, screen.x, kPixelTolerance);
        EXPECT_NEAR((ndc.y + 1.0f) * 960.0f, screen.y, kPixelTolerance);
        // View space keeps z positive ahead of the camera, unlike the common OpenGL convention of
        // looking along -z. The projection matrix has to match this, so the two can only be
        // changed together.
        EXPECT_NEAR((camera.worldToCameraMatrix() * Vector4(world, 1.0f)).z, 30.0f, kTolerance);
    }
}

TEST(Camera, TheMainCameraIsTheEarliestWokenEnabledOne) {
    Scene scene;
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject& sleeping = scene.CreateGameObject("Sleeping");
    // Switched off before the camera is added, so that the camera does not wake on being added.
    sleeping.SetActive(false);
    Camera& late = sleeping.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);  // not awake yet

    Camera& first = MakeCamera(scene, {}, {}, "First");
    Camera& second = MakeCamera(scene, {}, {}, "Second");
    EXPECT_EQ(Camera::main(), &first);

    sleeping.SetActive(true);  // wakes now, so it comes after the others
    EXPECT_EQ(Camera::main(), &first);

    // Disabling takes the camera out of the choice but keeps its place in the order, so it is main
    // again once enabled. Deactivating its object works the same way below.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);

    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    first.gameObject().SetActive(true);

    Destroy(first.gameObject());
    EXPECT_EQ(Camera::main(), &first);  // destroying waits for the end of the frame
    scene.Tick();
    EXPECT_EQ(Camera::main(), &second);

    // Here only the components are destroyed, not their objects; that too takes effect at the
    // tick.
    Destroy(second);
    Destroy(late);
    scene.Tick();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, ALevelsNewCameraTakesOverWhenTheOldOneGoes) {
    Scene scene;
    Camera* old = &MakeCamera(scene, {}, {}, "Old level camera");
    Destroy(old->gameObject());
    // Created while the old camera is still waiting to be destroyed, as when one level replaces
    // another within a frame. The tick removes the old one and the new one must move up.
    Camera& replacement = MakeCamera(scene, {0, 14, -14}, {40, 0, 0}, "New level camera");
    scene.Tick();
    EXPECT_EQ(Camera::main(), &replacement);
}

TEST(Camera, AnotherScenesCameraIsNotMain) {
    Scene outer;
    Camera& outerCamera = MakeCamera(outer, {}, {});
    {
        Scene inner;
        // The newer scene is the one consulted while it lives, and it does not fall back on the
        // outer scene's camera. When the inner scene is destroyed, the outer one counts again.
        EXPECT_EQ(Camera::main(), nullptr);
        Camera& innerCamera = MakeCamera(inner, {}, {});
        EXPECT_EQ(Camera::main(), &innerCamera);
    }
    EXPECT_EQ(Camera::main(), &outerCamera);
}

struct SettingsCase {
    const char* name;
    const char* settings;
    const char* failingField;  // null when the settings are fine
    // The three lens values are compared only when the settings are accepted, so failing cases
    // fill them with zeros.
    float fieldOfView;
    float nearPlane;
    float farPlane;
};

TEST(Camera, ReadsItsLensFromTemplateSettings) {
    const std::vector<SettingsCase> cases{
        {"nothing set keeps the defaults", R"({})", nullptr, 60, 0.3f, 1000},
        {"all set", R"({"fieldOfView": 45, "near": 0.1, "far": 200})", nullptr, 45, 0.1f, 200},
        {"a far plane short of the default near one", R"({"far": 0.2})", "far", 0, 0, 0},
        {"no field of view", R"({"fieldOfView": 0})", "fieldOfView", 0, 0, 0},
        {"a field of view that wraps round", R"({"fieldOfView": 180})", "fieldOfView", 0, 0, 0},
        {"a near plane on the eye", R"({"near": 0})", "near", 0, 0, 0},
        {"planes that meet", R"({"near": 5, "far": 5})", "far", 0, 0, 0},
        {"a field of view in words", R"({"fieldOfView": "wide"})", "fieldOfView", 0, 0, 0},
    };
    for (const SettingsCase& settingsCase : cases) {
        SCOPED_TRACE(settingsCase.name);
        Scene scene;
        Camera& camera = MakeCamera(scene, {}, {});
        const JsonDocument settings = Json::Parse(settingsCase.settings);
        // The third argument is the prefix of the field names in errors, so a bad "far" is
        // reported as "Camera.Camera.far".
        SettingsReader reader(
            settings, "templates/camera.json", "Camera.Camera", [](std::string_view) { return nullptr; },
            scene.assets());
        if (settingsCase.failingField) {
            // Caught by hand because the error's contents matter: it must name the field and the
            // file that the author of the settings has to correct. In the case of far 0.2 against
            // the default near of 0.3, the blame falls on far, the value that was written.
            try {
                camera.Deserialize(reader);
                ADD_FAILURE() << "the settings were accepted";
            } catch (const ContentError& error) {
                EXPECT_EQ(error.field(), std::string("Camera.Camera.") + settingsCase.failingField);
                EXPECT_EQ(error.file(), "templates/camera.json");
            }
            continue;
        }
        camera.Deserialize(reader);
        reader.CheckAllRead();
        EXPECT_FLOAT_EQ(camera.fieldOfView(), settingsCase.fieldOfView);
        EXPECT_FLOAT_EQ(camera.nearClipPlane(), settingsCase.nearPlane);
        EXPECT_FLOAT_EQ(camera.farClipPlane(), settingsCase.farPlane);
    }
}

TEST(Camera, RefusesALensThatShowsNothing) {
    Scene scene;
    Camera& camera = MakeCamera(scene, {}, {});
    // The limits themselves are refused: the view must lie strictly between 0 and 180 degrees, and
    // the near plane strictly between 0 and the far plane.
    EXPECT_THROW(camera.SetFieldOfView(0), std::invalid_argument);
    EXPECT_THROW(camera.SetFieldOfView(180), std::invalid_argument);
    EXPECT_THROW(camera.SetNearClipPlane(0), std::invalid_argument);
    EXPECT_THROW(camera.SetNearClipPlane(camera.farClipPlane()), std::invalid_argument);
    EXPECT_THROW(camera.SetFarClipPlane(camera.nearClipPlane()), std::invalid_argument);
    // An infinite value passes a plain "greater than near" comparison, so it has to be refused
    // separately.
    EXPECT_THROW(camera.SetFarClipPlane(INFINITY), std::invalid_argument);
    // Each refused call must leave the lens as it was, so the defaults are still in place after
    // six failures.
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 60);
    EXPECT_FLOAT_EQ(camera.nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera.farClipPlane(), 1000);
}

}  // namespace
}  // namespace engine
