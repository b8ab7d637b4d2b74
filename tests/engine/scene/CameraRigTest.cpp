// SPDX-License-Identifier: MIT
#include "engine/scene/CameraRig.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/time/Time.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {
namespace {

// Checks that a camera rig picks poses that show given points and moves between them without
// jolts. Fit and Keep compute a pose from points and a lens alone; the tests put that pose on a
// real camera and project the points back to pixels to judge it. The other tests drive the rig
// itself, asking for a shot before each scene tick and recording where the camera ends up. This
// helper puts both components on one object of the scene and holds plain pointers to them, so it
// must not be used after that scene is gone.
struct Rigged {
    explicit Rigged(Scene& scene) {
        GameObject& object = scene.CreateGameObject("Camera");
        camera = &object.AddComponent<Camera>();
        rig = &object.AddComponent<CameraRig>();
    }
    Camera* camera;
    CameraRig* rig;
};

TEST(CameraRig, AFrameHoldsEveryPointAndTouchesBothEdgesOfTheTighterAxis) {
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<Vector3> points;
        float yaw;
        // Shares of the screen kept free, in the order top, bottom, sides. With 0.1 and 0.2 on a
        // screen 1080 high, the points must stay between y 216 and y 972.
        CameraRig::Insets insets;
        bool tightAcross;  // the points span the width (else the height)
    };
    const std::vector<Case> cases{
        {"a wide road on a tall screen", 1080, 1920, {{-15, 0, -5}, {15, 0, -5}, {0, 0, 58}, {0, 7, 55}}, 0, {}, true},
        {"a long road on a wide screen", 1920, 1080, {{-15, 0, -5}, {15, 0, -5}, {0, 0, 58}, {0, 7, 55}}, 0, {}, false},
        {"seen from the other end", 1080, 1920, {{-15, 0, 55}, {15, 0, 55}, {0, 0, -8}, {0, 7, -5}}, 180, {}, true},
        {"with room kept for a heads-up display",
         1920,
         1080,
         {{-4, 0, 0}, {4, 0, 0}, {0, 0, 40}},
         0,
         {0.1f, 0.2f},
         false},
        {"turned along x", 1080, 1920, {{0, 0, -10}, {0, 0, 10}, {30, 0, 0}}, 90, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // The resolution has to be set before the aspect is read below, as the fit depends on it.
        Screen::SetResolution(c.width, c.height);
        const Rigged rigged(scene);
        const Quaternion rotation = Euler(58.0f, c.yaw, 0.0f);
        const CameraRig::Pose pose =
            CameraRig::Fit(c.points, rotation, rigged.camera->fieldOfView(), rigged.camera->aspect(), c.insets);
        rigged.camera->transform().SetPositionAndRotation(pose.position, pose.rotation);

        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        const float low = h * c.insets.bottom;
        const float high = h * (1.0f - c.insets.top);
        constexpr float kPixel = 0.5f;
        // The extremes start at the opposite edges, so the first point on the screen replaces
        // them.
        float left = w;
        float right = 0;
        float bottom = h;
        float top = 0;
        for (const Vector3 point : c.points) {
            const Vector3 screen = rigged.camera->WorldToScreenPoint(point);
            // A point behind the camera can still project to a pixel inside the screen, so the
            // depth is checked as well.
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_GE(screen.x, -kPixel);
            EXPECT_LE(screen.x, w + kPixel);
            EXPECT_GE(screen.y, low - kPixel);
            EXPECT_LE(screen.y, high + kPixel);
            left = std::min(left, screen.x);
            right = std::max(right, screen.x);
            bottom = std::min(bottom, screen.y);
            top = std::max(top, screen.y);
        }
        if (c.tightAcross) {
            // Touching both edges shows that the camera is as near as it can be. Standing further
            // back would shrink the span and leave a gap.
            EXPECT_NEAR(left, 0.0f, kPixel);
            EXPECT_NEAR(right, w, kPixel);
            // The other axis has room to spare on both sides.
            EXPECT_GT(bottom - low, kPixel);
            EXPECT_GT(high - top, kPixel);
        } else {
            EXPECT_NEAR(bottom, low, kPixel);
            EXPECT_NEAR(top, high, kPixel);
            // On the axis with room to spare the margins must be equal, so the points are centred
            // there.
            EXPECT_NEAR(left, w - right, kPixel);
        }
    }
}

TEST(CameraRig, KeepLeavesAPoseThatShowsEverythingAndOtherwiseMovesItJustEnoughToShowThePoints) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool moves;
    };
    const CameraRig::Pose follow{{0, 13, -12}, Euler(40.0f, 0.0f, 0.0f)};
    const std::vector<Case> cases{
        {"everything in view", {{0, 0, 0}, {1, 0, 6}}, false},
        {"a label far to the side", {{0, 0, 0}, {25, 2, 30}}, true},
        {"a car behind the camera", {{0, 0, 0}, {0, 0, -20}}, true},
        {"a label high up the screen", {{0, 0, 0}, {0, 2, 70}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Screen::SetResolution(1080, 1920);
        const Rigged rigged(scene);
        // Top, bottom and sides: on 1080 by 1920 the points must stay within x 43.2 to 1036.8 and
        // y 57.6 to 1632.
        const CameraRig::Insets insets{0.15f, 0.03f, 0.04f};
        const CameraRig::Pose kept =
            CameraRig::Keep(follow, c.points, rigged.camera->fieldOfView(), rigged.camera->aspect(), insets);
        // Keep may only shift the camera, never turn it, so the rotation must come back exactly as
        // it was.
        EXPECT_EQ(kept.rotation, follow.rotation);
        if (!c.moves) {
            EXPECT_LT(glm::distance(kept.position, follow.position), 1e-4f);
            continue;
        }
        // Proves that the case really forces a move; otherwise the checks below could pass on the
        // unchanged pose.
        EXPECT_GT(glm::distance(kept.position, follow.position), 0.5f);
        rigged.camera->transform().SetPositionAndRotation(kept.position, kept.rotation);
        for (const Vector3 point : c.points) {
            const Vector3 seen = rigged.camera->WorldToScreenPoint(point);
            EXPECT_GT(seen.z, 0.0f);
            EXPECT_GE(seen.x, 0.04f * 1080.0f - 0.5f);
            EXPECT_LE(seen.x, 0.96f * 1080.0f + 0.5f);
            EXPECT_GE(seen.y, 0.03f * 1920.0f - 0.5f);
            EXPECT_LE(seen.y, 0.85f * 1920.0f + 0.5f);
        }
        // No further back than it must: a Fit of the same points stands no closer.
        const CameraRig::Pose fit =
            CameraRig::Fit(c.points, follow.rotation, rigged.camera->fieldOfView(), rigged.camera->aspect(), insets);
        const Vector3 forward = follow.rotation * kForward;
        // The dot product with the view direction measures how far forward a position lies, so a
        // larger value is closer to the points.
        EXPECT_GE(glm::dot(kept.position, forward), glm::dot(fit.position, forward) - 1e-3f);
    }
}

TEST(CameraRig, DampingClosesTheSameGapWhateverTheFrameRate) {
    struct Case {
        float timeConstant;
        float seconds;
        int frames;
    };
    for (const Case c : {Case{0.25f, 0.5f, 30}, Case{0.25f, 0.5f, 7}, Case{0.1f, 1.0f, 144}, Case{1.0f, 0.3f, 3}}) {
        SCOPED_TRACE(testing::Message() << c.timeConstant << " s over " << c.frames << " frames");
        float gap = 1.0f;
        for (int i = 0; i < c.frames; ++i) {
            // The share is the part of the remaining gap closed in one frame, so what is left
            // shrinks by a factor each time. For a time constant of 0.25 s over 0.5 s the rest is
            // exp(-2), about 0.135, whether it took 30 frames or 7.
            gap *= 1.0f - CameraRig::DampingShare(c.timeConstant, c.seconds / static_cast<float>(c.frames));
        }
        EXPECT_NEAR(gap, std::exp(-c.seconds / c.timeConstant), 1e-4f);
    }
    EXPECT_EQ(CameraRig::DampingShare(0.0f, 0.016f), 1.0f);  // no damping: at the target at once
}

// The rig's camera, one frame at a time, always asking for the same shot.
std::vector<Vector3> Frames(Scene& scene, CameraRig& rig, int frames, const std::function<void()>& shot) {
    std::vector<Vector3> positions;
    for (int i = 0; i < frames; ++i) {
        shot();
        scene.Tick();
        // Read after the tick, so each entry is where the camera stood at the end of that frame.
        positions.push_back(rig.transform().position());
    }
    return positions;
}

TEST(CameraRig, TheFirstShotIsACutAndAChangeOfShotGlidesThereWithoutAJump) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Scene scene;
        // Set on the scene before the rig is created and asked for its first shot.
        CameraRig::SetReducedMotion(scene, reduced);
        Rigged rigged(scene);
        const std::vector<Vector3> road{{-15, 0, -5}, {15, 0, -5}, {0, 0, 58}};
        rigged.rig->Frame(road, 0.0f);
        const Vector3 framed = rigged.rig->targetPose().position;
        // No tick has run yet: the first shot places the camera within the call itself. The
        // equality is exact, and it must still hold after ten more frames of the same shot.
        EXPECT_EQ(rigged.rig->transform().position(), framed);
        Frames(scene, *rigged.rig, 10, [&] { rigged.rig->Frame(road, 0.0f); });
        EXPECT_EQ(rigged.rig->transform().position(), framed);

        const Vector3 car{3, 0, 10};
        const auto path = Frames(scene, *rigged.rig, 90, [&] { rigged.rig->Follow(car, 0.0f); });
        const Vector3 followed = rigged.rig->targetPose().position;
        const float distance = glm::distance(framed, followed);
        // Stops the test if the two shots lie close together, since a limit of a tenth of the way
        // would then say little.
        ASSERT_GT(distance, 10.0f);
        EXPECT_LT(glm::distance(path.back(), followed), 0.01f);
        if (reduced) {
            // A cut: the new view is there in the next frame.
            EXPECT_LT(glm::distance(path.front(), followed), 0.01f);
        } else {
            // The path starts after the first frame of the new shot, so the step from the old pose
            // is measured separately. A jump would show up right here.
            float largestStep = glm::distance(framed, path.front());
            for (std::size_t i = 1; i < path.size(); ++i) {
                largestStep = std::max(largestStep, glm::distance(path[i - 1], path[i]));
            }
            EXPECT_LT(largestStep, 0.1f * distance);
        }
    }
}

TEST(CameraRig, AFollowedPointIsSeenAheadOfTheCameraAndTheCameraTrailsItSmoothly) {
    Scene scene;
    Rigged rigged(scene);
    Vector3 car{0, 0, 0};
    rigged.rig->Follow(car, 0.0f);
    const auto path = Frames(scene, *rigged.rig, 120, [&] {
        // The car covers 0.4 a frame, 48 in all. The camera may move at most 0.5 in a frame, so it
        // can catch up only gently.
        car += Vector3(0.0f, 0.0f, 0.4f);
        rigged.rig->Follow(car, 0.0f);
    });
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_LT(glm::distance(path[i - 1], path[i]), 0.5f);
    }
    const Vector3 seen = rigged.camera->WorldToScreenPoint(car);
    EXPECT_GT(seen.z, 0.0f);
    // The car runs straight along z and the heading is 0, so it stays in the middle of the 1080
    // wide screen.
    EXPECT_NEAR(seen.x, 540.0f, 1.0f);
    EXPECT_GT(seen.y, 0.0f);
    EXPECT_LT(seen.y, 1920.0f);
    // The forward direction drops by the sine of the pitch: a y of -0.643 gives about 40 degrees.
    const float pitch = glm::degrees(std::asin(-rigged.rig->transform().forward().y));
    EXPECT_GE(pitch, 35.0f);
    EXPECT_LE(pitch, 45.0f);
}

TEST(CameraRig, AHoldShakesBrieflyAndSettlesWhereItStoodUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Scene scene;
        CameraRig::SetReducedMotion(scene, reduced);
        Rigged rigged(scene);
        rigged.rig->Follow({0, 0, 0}, 0.0f);
        Frames(scene, *rigged.rig, 5, [&] { rigged.rig->Follow({0, 0, 0}, 0.0f); });
        // Taken after some frames of following the same point, so the camera is at rest and later
        // movement comes from the hold.
        const Vector3 stood = rigged.rig->transform().position();

        // True asks for the shake once. The loop then passes false, which keeps holding without
        // starting it again.
        rigged.rig->Hold(true);
        const auto path = Frames(scene, *rigged.rig, 60, [&] { rigged.rig->Hold(false); });
        float largest = 0.0f;
        for (const Vector3 at : path) {
            largest = std::max(largest, glm::distance(at, stood));
        }
        if (reduced) {
            EXPECT_EQ(largest, 0.0f);
        } else {
            EXPECT_GT(largest, 0.05f);
            // An offset of up to 0.3 along each of two perpendicular directions is at most 0.3
            // times the root of 2 long, about 0.424.
            EXPECT_LE(largest, 0.3f * std::sqrt(2.0f) + 1e-4f);
        }
        // Exact on purpose: a shake that left even a small offset behind would let the camera
        // wander over many holds.
        EXPECT_EQ(path.back(), stood);
    }
}

}  // namespace
}  // namespace engine
