// SPDX-License-Identifier: MIT
#include "engine/platform/SdlInputSource.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Type = PointerEvent::Type;

// Feeds mouse and finger calls to a fresh input source and checks what Poll hands back. The view
// has two pixels per point, so the expected positions show both the scaling and the flip from a
// top-left to a bottom-left origin. Mouse calls take points, finger calls fractions of the view.
// Events gather in call order until Poll takes them.
class SdlInputSourceTest : public ::testing::Test {
protected:
    // A HiDPI window: 540 x 960 points drawn with 1080 x 1920 pixels.
    void SetUp() override { input.SetViewSize(540, 960, 1080, 1920); }

    SdlInputSource input;
};

TEST_F(SdlInputSourceTest, TheMouseIsFingerZeroInFrameBufferPixelsFromTheBottomLeft) {
    input.MouseMotion(100.0f, 900.0f, 4.0f, -2.0f);
    input.MouseButton(true, 100.0f, 900.0f);
    input.MouseButton(true, 100.0f, 900.0f);  // a repeated press is no second press
    input.MouseButton(false, 270.0f, 0.0f);
    input.MouseWheel(-1.0f);
    const InputEvents events = input.Poll();
    // Five calls give three pointer events: the repeated press adds none, and the wheel is
    // reported in scrollWheel.
    ASSERT_EQ(events.pointers.size(), 3u);
    EXPECT_EQ(events.pointers[0].type, Type::Move);
    EXPECT_EQ(events.pointers[1].type, Type::Down);
    EXPECT_EQ(events.pointers[1].fingerId, 0);
    // x is 100 * 2 = 200; y is (960 - 900) * 2 = 120.
    EXPECT_EQ(events.pointers[1].position, Vector2(200.0f, 120.0f));
    EXPECT_EQ(events.pointers[2].type, Type::Up);
    EXPECT_EQ(events.pointers[2].position, Vector2(540.0f, 1920.0f));
    EXPECT_EQ(events.mouseMotion, Vector2(8.0f, 4.0f)) << "pixels, y up";
    EXPECT_FLOAT_EQ(events.scrollWheel, -1.0f);
    EXPECT_TRUE(input.Poll().pointers.empty()) << "each event is handed over once";
}

TEST_F(SdlInputSourceTest, FingersTakeTheLowestFreeNumberInTheOrderTheyLand) {
    input.FingerDown(9001, 0.5f, 0.5f);
    input.FingerDown(42, 0.25f, 0.75f);
    input.FingerUp(9001, 0.5f, 0.5f);
    input.FingerDown(7, 0.1f, 0.1f);  // takes the number the first finger freed
    input.FingerMotion(42, 0.0f, 1.0f);
    input.FingerMotion(1234, 0.3f, 0.3f);  // never went down: ignored
    const InputEvents events = input.Poll();
    ASSERT_EQ(events.pointers.size(), 5u);
    EXPECT_EQ(events.pointers[0].fingerId, 0);
    EXPECT_EQ(events.pointers[0].position, Vector2(540.0f, 960.0f));
    EXPECT_EQ(events.pointers[1].fingerId, 1);
    // Fractions scale by the pixel size: 0.25 * 1080 = 270 and (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(events.pointers[1].position, Vector2(270.0f, 480.0f));
    EXPECT_EQ(events.pointers[2].type, Type::Up);
    EXPECT_EQ(events.pointers[2].fingerId, 0);
    EXPECT_EQ(events.pointers[3].type, Type::Down);
    EXPECT_EQ(events.pointers[3].fingerId, 0);
    EXPECT_EQ(events.pointers[4].fingerId, 1);
    EXPECT_EQ(events.pointers[4].position, Vector2(0.0f, 0.0f));
}

TEST_F(SdlInputSourceTest, LosingTheFocusCancelsHeldFingersWhereTheyWere) {
    input.FingerDown(5, 0.5f, 0.5f);
    input.FingerMotion(5, 0.5f, 0.25f);
    input.MouseButton(true, 10.0f, 10.0f);
    // Takes the presses and the motion away, so that the next Poll holds nothing but the cancels.
    input.Poll();
    input.CancelAll();
    const InputEvents events = input.Poll();
    ASSERT_EQ(events.pointers.size(), 2u);
    EXPECT_EQ(events.pointers[0].type, Type::Cancel);
    // The place of the last motion, (1 - 0.25) * 1920 = 1440, not the 960 where the finger landed.
    EXPECT_EQ(events.pointers[0].position, Vector2(540.0f, 1440.0f));
    EXPECT_EQ(events.pointers[1].type, Type::Cancel);
    EXPECT_EQ(events.pointers[1].fingerId, 0);
    EXPECT_EQ(events.pointers[1].position, Vector2(20.0f, 1900.0f));
    input.CancelAll();
    EXPECT_TRUE(input.Poll().pointers.empty()) << "nothing is held any more";
}

}  // namespace
}  // namespace engine
