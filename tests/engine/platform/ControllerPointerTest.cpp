// SPDX-License-Identifier: MIT
// The controller's pointer as a couch player steers it, from plain stick and button values.

#include "engine/platform/ControllerPointer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Type = ControllerPointer::Output::Type;
constexpr float kFrame = 1.0f / 60.0f;

class ControllerPointerTest : public ::testing::Test {
protected:
    ControllerPointerTest() { pointer.SetViewSize(540, 960); }

    // The pointer's moves over `frames` frames, all outputs kept.
    std::vector<ControllerPointer::Output> Frames(int frames) {
        std::vector<ControllerPointer::Output> all;
        for (int i = 0; i < frames; ++i) {
            for (const auto& out : pointer.Advance(kFrame)) {
                all.push_back(out);
            }
        }
        return all;
    }

    ControllerPointer pointer;
};

TEST_F(ControllerPointerTest, StartsInTheMiddleHiddenAndAStickAtRestMovesNothing) {
    EXPECT_EQ(pointer.position(), Vector2(270.0f, 480.0f));
    EXPECT_FALSE(pointer.shown());
    pointer.StickMoved(0.15f, -0.1f);  // a worn stick's drift, inside the dead zone
    EXPECT_TRUE(Frames(30).empty());
    EXPECT_FALSE(pointer.shown());
    EXPECT_FALSE(pointer.steering());
}

// Gentle near the middle for aiming, quick at full tilt, and quicker the longer it is held.
TEST_F(ControllerPointerTest, TheSpeedFollowsTheTiltAndGrowsWhileHeld) {
    // A wide window, so that no edge stops the pointer; the speed follows the window's height.
    const auto travelled = [](float tilt, int frames) {
        ControllerPointer fresh;
        fresh.SetViewSize(8000, 960);
        fresh.StickMoved(tilt, 0.0f);
        for (int i = 0; i < frames; ++i) {
            (void)fresh.Advance(kFrame);
        }
        return fresh.position().x - 4000.0f;
    };
    const float half = travelled(0.5f, 10);
    const float full = travelled(1.0f, 10);
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, full * 0.3f) << "half tilt is for aiming";
    // Full tilt's first frame is its slowest, at the start share of the top speed.
    EXPECT_NEAR(travelled(1.0f, 1), ControllerPointer::kStartShare * ControllerPointer::kTopSpeed * 960.0f * kFrame,
                0.5f);
    const float firstTenth = travelled(1.0f, 6);
    const float laterTenth = travelled(1.0f, 48) - travelled(1.0f, 42);
    EXPECT_GT(laterTenth, firstTenth * 2.0f) << "holding the stick speeds the pointer up";
    // Across a portrait window's width within a second, so a long route is no chore.
    EXPECT_GE(travelled(1.0f, 60), 540.0f);
}

TEST_F(ControllerPointerTest, TheDpadSteersAndThePointerStaysInsideTheWindow) {
    pointer.ButtonChanged(ControllerPointer::Button::Up, true);
    pointer.ButtonChanged(ControllerPointer::Button::Left, true);
    const auto moves = Frames(240);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front().type, Type::Move);
    EXPECT_LT(moves.front().delta.x, 0.0f);
    EXPECT_LT(moves.front().delta.y, 0.0f);  // window points grow downward
    EXPECT_EQ(pointer.position(), Vector2(0.0f, 0.0f));
    EXPECT_TRUE(Frames(5).empty()) << "a pointer held against the corner does not move";
    pointer.ButtonChanged(ControllerPointer::Button::Up, false);
    pointer.ButtonChanged(ControllerPointer::Button::Left, false);
    pointer.ButtonChanged(ControllerPointer::Button::Down, true);
    EXPECT_FALSE(Frames(1).empty());
    pointer.SetViewSize(200, 100);  // a smaller window keeps the pointer inside it
    EXPECT_LE(pointer.position().y, 100.0f);
}

// A is finger 0 at the pointer, held while A is: a press, the moves of a drag, a release. B is
// Esc and Start is P, once a press.
TEST_F(ControllerPointerTest, AHeldIsAPressWhereThePointerIsAndBAndStartAreKeys) {
    pointer.ButtonChanged(ControllerPointer::Button::A, true);
    pointer.ButtonChanged(ControllerPointer::Button::A, true);  // told twice, pressed once
    pointer.StickMoved(0.0f, 1.0f);
    auto outs = Frames(3);
    ASSERT_EQ(outs.size(), 4u);
    EXPECT_EQ(outs[0].type, Type::Press);
    EXPECT_EQ(outs[0].point, Vector2(270.0f, 480.0f));
    EXPECT_EQ(outs[1].type, Type::Move);
    EXPECT_GT(outs[3].point.y, outs[1].point.y);
    EXPECT_TRUE(pointer.pressed());
    pointer.StickMoved(0.0f, 0.0f);
    pointer.ButtonChanged(ControllerPointer::Button::A, false);
    pointer.ButtonChanged(ControllerPointer::Button::B, true);
    pointer.ButtonChanged(ControllerPointer::Button::B, false);
    pointer.ButtonChanged(ControllerPointer::Button::Start, true);
    outs = Frames(1);
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0].type, Type::Release);
    EXPECT_EQ(outs[0].point, pointer.position());
    EXPECT_EQ(outs[1].type, Type::Key);
    EXPECT_EQ(outs[1].key, Key::Escape);
    EXPECT_EQ(outs[2].type, Type::Key);
    EXPECT_EQ(outs[2].key, Key::P);
    EXPECT_FALSE(pointer.pressed());
}

TEST_F(ControllerPointerTest, TheRingShowsWhileTheControllerWasUsedLast) {
    pointer.StickMoved(0.8f, 0.0f);
    EXPECT_TRUE(pointer.shown());
    pointer.OtherPointerUsed();
    EXPECT_FALSE(pointer.shown());
    pointer.ButtonChanged(ControllerPointer::Button::B, true);
    EXPECT_TRUE(pointer.shown());
}

}  // namespace
}  // namespace engine
