// SPDX-License-Identifier: MIT
#include "engine/input/Input.hpp"

#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Replays scripted finger and mouse actions through a scene, one frame at a time, and compares
// what the static Input functions report. Steps go through Play into a ScriptInputSource,
// scene.Tick() runs the frame, and the answers are read before the next tick. Rig holds the scene
// and the script together. Describe turns touches into text, so that expected and seen lists
// compare as one line. RawSource goes round the script to feed platform events just as a test
// writes them.
enum class Act { Press, Move, Release, Cancel, Scroll };

// One action of the player. Which fields count depends on act: Release and Cancel ignore at, and
// Scroll ignores finger.
struct Step {
    Act act;
    int finger = 0;
    Vector2 at{0.0f};  // for Scroll, at.x is the number of notches
};

// Only queues the steps in the script, in the order given. Nothing reaches Input until the scene
// ticks, so several steps played together fall between the same two frames.
void Play(ScriptInputSource& script, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.act) {
            case Act::Press:
                script.Press(step.finger, step.at);
                break;
            case Act::Move:
                script.Move(step.finger, step.at);
                break;
            case Act::Release:
                script.Release(step.finger);
                break;
            case Act::Cancel:
                script.Cancel(step.finger);
                break;
            case Act::Scroll:
                script.Scroll(step.at.x);
                break;
        }
    }
}

const char* Name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a phase is added and not named here.
    return "?";
}

// Touches as one line, so a failing frame shows everything the game saw at once.
std::string Describe(const std::vector<Touch>& touches) {
    std::ostringstream text;
    for (const Touch& touch : touches) {
        text << touch.fingerId << ' ' << Name(touch.phase) << " at (" << touch.position.x << ',' << touch.position.y
             << ") by (" << touch.deltaPosition.x << ',' << touch.deltaPosition.y << "); ";
    }
    return text.str();
}

// Collects the touches one by one through touchCount and GetTouch, so that this way of reading can
// be compared with Input::touches().
std::vector<Touch> ThisFrame() {
    std::vector<Touch> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        seen.push_back(Input::GetTouch(i));
    }
    return seen;
}

// Puts the phase before the position and lets the delta default to zero, which keeps the tables
// below short. Touch itself takes them in another order.
Touch T(int finger, TouchPhase phase, Vector2 position, Vector2 delta = Vector2(0.0f)) {
    return Touch{finger, position, delta, phase};
}

// A fresh scene fed by a script, so no finger of one case is left over in the next.
class Rig {
public:
    // Use runs in the body, after scene and script have been constructed, because it needs both.
    explicit Rig(ScriptInputSource::Device device = ScriptInputSource::Device::TouchScreen) { Use(device); }

    // Replaces the source of the same scene, so a test can change devices halfway. Steps played
    // later go to the new script, since Frame reads the member.
    void Use(ScriptInputSource::Device device) {
        script = std::make_shared<ScriptInputSource>(device);
        scene.input().SetSource(script);
    }
    // The steps have to be queued before the tick, or they would show up one frame late.
    void Frame(const std::vector<Step>& steps) {
        Play(*script, steps);
        scene.Tick();
    }

    Scene scene;
    // Shared with the scene's input: the rig queues steps on the same object that the scene polls.
    std::shared_ptr<ScriptInputSource> script;
};

struct PhaseFrame {
    std::vector<Step> steps;  // what the player does before the frame
    // Ordered by finger id, because the comparison is by text and the order counts. An empty list
    // means that the frame must show no touch.
    std::vector<Touch> seen;  // the touches the game reads in it
};

struct PhaseCase {
    const char* name;
    std::vector<PhaseFrame> frames;
};

using P = TouchPhase;

// At most one change of phase per finger is shown in a frame, and what does not fit waits for a
// later one. Two taps between two frames therefore take four frames: Began, Ended, Began, Ended.
TEST(Input, TouchPhasesAndDeltasFollowTheFingersFrameByFrame) {
    // Deltas run from the position shown in the last frame, not from the last event: at (110,190),
    // moves to (120,180) and (130,150) give (20,-40). A move to the same place leaves the finger
    // Stationary. A slide before the first frame is folded into Began, at the final position and
    // with no delta. A move in the same frame as the lift goes into Ended with its delta, as (0,0)
    // to (30,40) shows.
    const std::vector<PhaseCase> cases{
        {"press, hold, slide and lift over several frames",
         {{{{Act::Press, 0, {100, 200}}}, {T(0, P::Began, {100, 200})}},
          {{}, {T(0, P::Stationary, {100, 200})}},
          {{{Act::Move, 0, {110, 190}}}, {T(0, P::Moved, {110, 190}, {10, -10})}},
          {{{Act::Move, 0, {120, 180}}, {Act::Move, 0, {130, 150}}}, {T(0, P::Moved, {130, 150}, {20, -40})}},
          {{{Act::Move, 0, {130, 150}}}, {T(0, P::Stationary, {130, 150})}},
          {{{Act::Release, 0}}, {T(0, P::Ended, {130, 150})}},
          {{}, {}}}},
        {"press and lift between two frames: Began, then Ended in the next frame",
         {{{{Act::Press, 0, {5, 6}}, {Act::Release, 0}}, {T(0, P::Began, {5, 6})}},
          {{}, {T(0, P::Ended, {5, 6})}},
          {{}, {}}}},
        {"press, slide and lift between two frames",
         {{{{Act::Press, 0, {10, 10}}, {Act::Move, 0, {40, 10}}, {Act::Release, 0}}, {T(0, P::Began, {40, 10})}},
          {{}, {T(0, P::Ended, {40, 10})}},
          {{}, {}}}},
        {"two taps between two frames are two taps, one after the other",
         {{{{Act::Press, 0, {1, 1}}, {Act::Release, 0}, {Act::Press, 0, {2, 2}}, {Act::Release, 0}},
           {T(0, P::Began, {1, 1})}},
          {{}, {T(0, P::Ended, {1, 1})}},
          {{}, {T(0, P::Began, {2, 2})}},
          {{}, {T(0, P::Ended, {2, 2})}},
          {{}, {}}}},
        {"a held finger that slides and lifts in one frame ends with its last move",
         {{{{Act::Press, 0, {0, 0}}}, {T(0, P::Began, {0, 0})}},
          {{{Act::Move, 0, {30, 40}}, {Act::Release, 0}}, {T(0, P::Ended, {30, 40}, {30, 40})}},
          {{}, {}}}},
        {"lifting and pressing again in one frame shows the lift first",
         {{{{Act::Press, 0, {1, 1}}}, {T(0, P::Began, {1, 1})}},
          {{{Act::Release, 0}, {Act::Press, 0, {9, 9}}}, {T(0, P::Ended, {1, 1})}},
          {{}, {T(0, P::Began, {9, 9})}},
          {{}, {T(0, P::Stationary, {9, 9})}}}},
        {"two fingers, listed by finger id whatever order they touched in",
         {{{{Act::Press, 1, {500, 500}}, {Act::Press, 0, {100, 100}}},
           {T(0, P::Began, {100, 100}), T(1, P::Began, {500, 500})}},
          {{{Act::Release, 0}, {Act::Move, 1, {520, 480}}},
           {T(0, P::Ended, {100, 100}), T(1, P::Moved, {520, 480}, {20, -20})}},
          {{}, {T(1, P::Stationary, {520, 480})}},
          {{{Act::Press, 0, {200, 200}}}, {T(0, P::Began, {200, 200}), T(1, P::Stationary, {520, 480})}},
          {{{Act::Release, 1}, {Act::Release, 0}}, {T(0, P::Ended, {200, 200}), T(1, P::Ended, {520, 480})}},
          {{}, {}}}},
        {"a quick tap of one finger does not hold back another finger",
         {{{{Act::Press, 0, {1, 1}}, {Act::Release, 0}, {Act::Press, 1, {7, 7}}},
           {T(0, P::Began, {1, 1}), T(1, P::Began, {7, 7})}},
          {{{Act::Move, 1, {8, 7}}}, {T(0, P::Ended, {1, 1}), T(1, P::Moved, {8, 7}, {1, 0})}}}},
        {"a canceled touch ends as canceled",
         {{{{Act::Press, 0, {50, 50}}}, {T(0, P::Began, {50, 50})}},
          {{{Act::Move, 0, {55, 50}}, {Act::Cancel, 0}}, {T(0, P::Canceled, {55, 50}, {5, 0})}},
          {{}, {}}}},
    };
    for (const PhaseCase& phaseCase : cases) {
        SCOPED_TRACE(phaseCase.name);
        // Built inside the loop, so each case starts with no finger down and no touch still
        // waiting.
        Rig rig;
        for (std::size_t frame = 0; frame < phaseCase.frames.size(); ++frame) {
            // Counts from 1, so frame 1 in a failure message is the first row of the case.
            SCOPED_TRACE("frame " + std::to_string(frame + 1));
            rig.Frame(phaseCase.frames[frame].steps);
            EXPECT_EQ(Describe(ThisFrame()), Describe(phaseCase.frames[frame].seen));
            // The same expectation for the second way of reading: the whole list has to agree with
            // the touches fetched by index.
            EXPECT_EQ(Describe(Input::touches()), Describe(phaseCase.frames[frame].seen));
        }
    }
}

// What a frame should report for button 0. held is the state, while down and up are true only in
// the frame of the change.
struct PointerFrame {
    std::vector<Step> steps;
    bool held;
    bool down;
    bool up;
    // The pointer keeps its last place after the finger lifts, so this is expected even in frames
    // where nothing is held.
    Vector2 position;
};

struct PointerCase {
    const char* name;
    ScriptInputSource::Device device;
    std::vector<PointerFrame> frames;
};

// A tap within one frame is never lost: it reads as held and down in its own frame, and as up in
// the next, with held already false.
TEST(Input, ThePrimaryPointerAndMouseButtonFollowFingerZero) {
    using D = ScriptInputSource::Device;
    // Finger 1 presses at (700,700) first and the pointer stays at (0,0); its later move to
    // (10,10) changes nothing either. With a mouse, finger 0 moves the pointer without a press, so
    // hovering sets the position but not the button.
    const std::vector<PointerCase> cases{
        {"a touch of finger 0 is the button, other fingers are not",
         D::TouchScreen,
         {{{{Act::Press, 1, {700, 700}}}, false, false, false, {0, 0}},
          {{{Act::Press, 0, {100, 200}}}, true, true, false, {100, 200}},
          {{{Act::Move, 0, {150, 250}}}, true, false, false, {150, 250}},
          {{{Act::Release, 0}}, false, false, true, {150, 250}},
          {{{Act::Move, 1, {10, 10}}}, false, false, false, {150, 250}}}},
        {"a quick tap is down in one frame and up in the next",
         D::TouchScreen,
         {{{{Act::Press, 0, {30, 40}}, {Act::Release, 0}}, true, true, false, {30, 40}},
          {{}, false, false, true, {30, 40}},
          {{}, false, false, false, {30, 40}}}},
        {"a mouse hovers without a button and clicks as finger 0",
         D::Mouse,
         {{{{Act::Move, 0, {300, 400}}}, false, false, false, {300, 400}},
          {{{Act::Press, 0, {300, 400}}}, true, true, false, {300, 400}},
          {{{Act::Move, 0, {320, 390}}}, true, false, false, {320, 390}},
          {{{Act::Release, 0}}, false, false, true, {320, 390}},
          {{{Act::Move, 0, {0, 0}}}, false, false, false, {0, 0}}}},
    };
    for (const PointerCase& pointerCase : cases) {
        SCOPED_TRACE(pointerCase.name);
        Rig rig(pointerCase.device);
        for (std::size_t frame = 0; frame < pointerCase.frames.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame + 1));
            const PointerFrame& expected = pointerCase.frames[frame];
            rig.Frame(expected.steps);
            EXPECT_EQ(Input::GetMouseButton(0), expected.held);
            EXPECT_EQ(Input::GetMouseButtonDown(0), expected.down);
            EXPECT_EQ(Input::GetMouseButtonUp(0), expected.up);
            // mousePosition has three components, and the third is expected to be zero.
            EXPECT_EQ(Input::mousePosition(), Vector3(expected.position, 0.0f));
            // Buttons 1 and 2 may be asked for, but no finger stands for them, so they stay up.
            EXPECT_FALSE(Input::GetMouseButton(1) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonUp(2));
        }
    }
}

TEST(Input, AMouseIsFingerZeroAndNotATouchScreen) {
    Rig rig(ScriptInputSource::Device::Mouse);
    EXPECT_FALSE(Input::touchSupported());
    rig.Frame({{Act::Move, 0, {300, 400}}});
    EXPECT_EQ(Input::touchCount(), 0);  // hovering is no touch
    rig.Frame({{Act::Press, 0, {300, 400}}});
    // The hover before the press leaves no trace in the touch: it begins at the pressed place with
    // no delta.
    EXPECT_EQ(Describe(Input::touches()), Describe({T(0, P::Began, {300, 400})}));
    rig.Frame({{Act::Move, 0, {360, 380}}});
    EXPECT_EQ(Describe(Input::touches()), Describe({T(0, P::Moved, {360, 380}, {60, -20})}));

    // The answer follows the source now in use, without waiting for a tick.
    rig.Use(ScriptInputSource::Device::TouchScreen);
    EXPECT_TRUE(Input::touchSupported());
}

// x and y are the motion of this frame, not a position, so a frame with no step expects zeros.
struct AxisFrame {
    std::vector<Step> steps;
    float x;
    float y;
    float scroll;
};

struct AxisCase {
    const char* name;
    ScriptInputSource::Device device;
    std::vector<AxisFrame> frames;
};

TEST(Input, MouseAxesReportThisFramesMotionAndWheel) {
    using D = ScriptInputSource::Device;
    // The pointer starts at (0,0), so the first move to (300,400) gives 30 and 40. Moves within
    // one frame add up: from (300,400) through (320,390) to (330,380) is (30,-20) pixels, which
    // gives 3 and -2. The wheel adds up as well: 1 and 2 notches give 0.3. A touch that slides 100
    // pixels gives nothing.
    const std::vector<AxisCase> cases{
        {"mouse motion in tenths of a pixel, with or without the button",
         D::Mouse,
         {{{{Act::Move, 0, {300, 400}}}, 30.0f, 40.0f, 0.0f},
          {{{Act::Press, 0, {300, 400}}}, 0.0f, 0.0f, 0.0f},
          {{{Act::Move, 0, {320, 390}}, {Act::Move, 0, {330, 380}}}, 3.0f, -2.0f, 0.0f},
          {{}, 0.0f, 0.0f, 0.0f},
          {{{Act::Release, 0}, {Act::Move, 0, {300, 380}}}, -3.0f, 0.0f, 0.0f}}},
        {"the wheel in tenths of a notch, forward positive, for one frame",
         D::Mouse,
         {{{{Act::Scroll, 0, {1, 0}}, {Act::Scroll, 0, {2, 0}}}, 0.0f, 0.0f, 0.3f},
          {{{Act::Scroll, 0, {-1, 0}}}, 0.0f, 0.0f, -0.1f},
          {{}, 0.0f, 0.0f, 0.0f}}},
        {"fingers on a touch screen are no mouse motion",
         D::TouchScreen,
         {{{{Act::Press, 0, {0, 0}}}, 0.0f, 0.0f, 0.0f}, {{{Act::Move, 0, {100, 100}}}, 0.0f, 0.0f, 0.0f}}},
    };
    for (const AxisCase& axisCase : cases) {
        SCOPED_TRACE(axisCase.name);
        Rig rig(axisCase.device);
        for (std::size_t frame = 0; frame < axisCase.frames.size(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame + 1));
            const AxisFrame& expected = axisCase.frames[frame];
            rig.Frame(expected.steps);
            // Compared with a small tolerance, since tenths such as 0.3 have no exact float value.
            EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), expected.x);
            EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), expected.y);
            EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), expected.scroll);
        }
    }
}

TEST(Input, AskingForWhatDoesNotExistIsAnError) {
    Rig rig(ScriptInputSource::Device::TouchScreen);
    // One finger is down, so 0 is the only valid touch index: 1 lies just past the end and -1
    // before the start.
    rig.Frame({{Act::Press, 0, {1, 1}}});
    EXPECT_THROW(Input::GetAxis("Mouse Z"), std::invalid_argument);
    // Axis names have to match exactly, in their case too. A misspelt name throws instead of
    // quietly reading as zero.
    EXPECT_THROW(Input::GetAxis("mouse x"), std::invalid_argument);
    EXPECT_THROW(Input::GetAxis(""), std::invalid_argument);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
    // 3 is the first button number refused at the upper end, and -1 at the lower.
    EXPECT_THROW(Input::GetMouseButton(3), std::invalid_argument);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), std::invalid_argument);
}

// Platform events in the raw, including the sloppy ones a real device can send.
class RawSource final : public IInputSource {
public:
    // A test fills this before a tick with the events that the next poll should hand over.
    std::vector<PointerEvent> next;
    // The exchange leaves next empty, so each event is delivered once and a later tick does not
    // repeat it.
    InputEvents Poll() override { return InputEvents{.pointers = std::exchange(next, {})}; }
    bool touchSupported() const override { return true; }
};

TEST(Input, SloppyPlatformEventsNeitherInventNorDuplicateTouches) {
    Rig rig;
    using Type = PointerEvent::Type;
    auto raw = std::make_shared<RawSource>();
    rig.scene.input().SetSource(raw);

    // A lift, a move and a cancel for fingers that were never down: none of them may create a
    // touch.
    raw->next = {{Type::Up, 3, {1, 1}}, {Type::Move, 2, {5, 5}}, {Type::Cancel, 4, {0, 0}}};
    rig.scene.Tick();
    EXPECT_EQ(Input::touchCount(), 0);

    // Two presses of one finger without a lift between them make one touch, which begins at the
    // later place, (12,10).
    raw->next = {{Type::Down, 0, {10, 10}}, {Type::Down, 0, {12, 10}}};
    rig.scene.Tick();
    EXPECT_EQ(Describe(Input::touches()), Describe({T(0, P::Began, {12, 10})}));

    // A further press while the finger is down counts as a move: from x 12 to 15 gives a delta of
    // 3, not a second Began.
    raw->next = {{Type::Down, 0, {15, 10}}};
    rig.scene.Tick();
    EXPECT_EQ(Describe(Input::touches()), Describe({T(0, P::Moved, {15, 10}, {3, 0})}));
}

TEST(Input, ANewSourceCancelsTheFingersOfTheOldOne) {
    Rig rig(ScriptInputSource::Device::TouchScreen);
    // Finger 1 is lifted before the frame, so it has shown Began and still owes its Ended when the
    // source changes.
    rig.Frame({{Act::Press, 0, {10, 10}}, {Act::Press, 1, {20, 20}}, {Act::Release, 1}});
    rig.Use(ScriptInputSource::Device::TouchScreen);
    // No new steps: the touches below come from the change of source alone. Finger 0 was held and
    // finger 1 was waiting to end, and both end as Canceled where they were.
    rig.Frame({});
    EXPECT_EQ(Describe(Input::touches()), Describe({T(0, P::Canceled, {10, 10}), T(1, P::Canceled, {20, 20})}));
    // A canceled finger 0 also releases the button, so a game that waits for the release is not
    // left with it held.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The same finger id starts afresh on the new source, with nothing left of the canceled touch.
    rig.Frame({{Act::Press, 0, {30, 30}}});
    EXPECT_EQ(Describe(Input::touches()), Describe({T(0, P::Began, {30, 30})}));
}

TEST(Input, WithoutASourceNothingIsEverTouched) {
    // No Rig here, because its constructor would set a source.
    Scene scene;
    scene.Tick();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::touchSupported());
    // A valid axis name reads as zero without a source; only an unknown name is an error.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(0.0f));
}

TEST(Input, EveryPartOfTheFrameSeesThisFramesTouches) {
    Rig rig(ScriptInputSource::Device::TouchScreen);
    // Starts at -1, so a step that never ran can be told from one that ran and saw no touch.
    int seenInInputStep = -1;
    // Seeing the touch here shows that the source has been polled before the steps of the Input
    // phase run.
    rig.scene.AddFrameStep(FramePhase::Input, [&seenInInputStep] { seenInInputStep = Input::touchCount(); });
    // Once true it stays true, so an update that runs again later cannot wipe out what was seen.
    bool downSeenByUpdate = false;
    auto subscription = rig.scene.EveryUpdate().Subscribe(
        [&downSeenByUpdate](std::int64_t) { downSeenByUpdate = downSeenByUpdate || Input::GetMouseButtonDown(0); });
    // One frame has to satisfy both observers, as there is no second tick to catch up in.
    rig.Frame({{Act::Press, 0, {1, 1}}});
    EXPECT_EQ(seenInInputStep, 1);
    EXPECT_TRUE(downSeenByUpdate);
}

}  // namespace
}  // namespace engine
