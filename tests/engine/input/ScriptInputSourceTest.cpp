// SPDX-License-Identifier: MIT
#include "engine/input/ScriptInputSource.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using Type = PointerEvent::Type;
using Device = ScriptInputSource::Device;

// Scripts presses, moves, scrolls and releases into a source, then drains them with Poll and
// compares events, motion and pressed state. A move to the place the finger already has yields no
// event, and Release takes no position, so the Up event carries the last one, {15, 25}. Poll
// empties the queue but leaves the pressed state alone: finger 1 still counts as down afterwards.
// The later tests cover the mouse device and the calls that must throw.
TEST(ScriptInputSource, HandsOverWhatWasQueuedOnceAndInOrder) {
    ScriptInputSource script;
    script.Press(0, {10, 20});
    script.Move(0, {10, 20});  // not a move at all
    script.Move(0, {15, 25});
    script.Press(1, {90, 90});
    script.Release(0);

    const InputEvents events = script.Poll();
    const std::vector<PointerEvent> expected{
        {Type::Down, 0, {10, 20}}, {Type::Move, 0, {15, 25}}, {Type::Down, 1, {90, 90}}, {Type::Up, 0, {15, 25}}};
    // Asserted, not expected: the loop below indexes the events by the expected count.
    ASSERT_EQ(events.pointers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events.pointers[i].type, expected[i].type);
        EXPECT_EQ(events.pointers[i].fingerId, expected[i].fingerId);
        EXPECT_EQ(events.pointers[i].position, expected[i].position);
    }
    EXPECT_EQ(events.mouseMotion, Vector2(0.0f));  // fingers are no mouse
    EXPECT_TRUE(script.IsPressed(1));
    EXPECT_FALSE(script.IsPressed(0));
    EXPECT_TRUE(script.Poll().pointers.empty());
}

// Motion adds up over every position since the last Poll, presses included. From the origin to
// {100, 100} and on to {110, 90} makes (110, 90), yet the press adds only a Down event, no Move.
TEST(ScriptInputSource, AMouseReportsItsMotionAndMayHover) {
    ScriptInputSource mouse(Device::Mouse);
    mouse.Move(0, {100, 100});
    mouse.Press(0, {110, 90});
    mouse.Scroll(1.5f);
    InputEvents events = mouse.Poll();
    EXPECT_EQ(events.mouseMotion, Vector2(110, 90));
    EXPECT_FLOAT_EQ(events.scrollWheel, 1.5f);
    ASSERT_EQ(events.pointers.size(), 2u);
    EXPECT_EQ(events.pointers[0].type, Type::Move);
    EXPECT_EQ(events.pointers[1].type, Type::Down);

    // The position outlives Poll while motion and scroll start again at zero: from {110, 90} to
    // {100, 100} is (-10, 10).
    mouse.Move(0, {100, 100});
    events = mouse.Poll();
    EXPECT_EQ(events.mouseMotion, Vector2(-10, 10));
    EXPECT_FLOAT_EQ(events.scrollWheel, 0.0f);
}

struct MisuseCase {
    const char* name;
    Device device;
    std::function<void(ScriptInputSource&)> misuse;
};

TEST(ScriptInputSource, RefusesWhatNoRealFingerCanDo) {
    const std::vector<MisuseCase> cases{
        {"pressing a finger that is down", Device::TouchScreen,
         [](ScriptInputSource& s) {
             s.Press(0, {});
             s.Press(0, {});
         }},
        {"lifting a finger that is not down", Device::TouchScreen, [](ScriptInputSource& s) { s.Release(0); }},
        {"canceling a finger that is not down", Device::TouchScreen, [](ScriptInputSource& s) { s.Cancel(2); }},
        {"lifting a finger twice", Device::TouchScreen,
         [](ScriptInputSource& s) {
             s.Press(1, {});
             s.Release(1);
             s.Release(1);
         }},
        {"moving a finger that is not down on a touch screen", Device::TouchScreen,
         [](ScriptInputSource& s) { s.Move(0, {}); }},
        {"a negative finger", Device::TouchScreen, [](ScriptInputSource& s) { s.Press(-1, {}); }},
        {"a second finger on a mouse", Device::Mouse, [](ScriptInputSource& s) { s.Press(1, {}); }},
    };
    for (const MisuseCase& misuseCase : cases) {
        SCOPED_TRACE(misuseCase.name);
        // A new source for each case, so no finger is left down by the one before.
        ScriptInputSource script(misuseCase.device);
        EXPECT_THROW(misuseCase.misuse(script), std::logic_error);
    }
}

}  // namespace
}  // namespace engine
