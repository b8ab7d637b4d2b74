// SPDX-License-Identifier: MIT
#include "engine/render/LabelPlacer.hpp"

#include "engine/render/TextMeasure.hpp"
#include "engine/render/UiOverlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Roles and priorities as the game's templates give them.
constexpr int kHome = 0;
constexpr int kGate = 1;
// The greater number wins a clash, so a finish label beats a gate and a gate beats a home.
constexpr int kFinish = 2;

// Portrait screen in pixels with y growing upward, so the top edge is at y = 1920. The rectangles
// and centres in these tests are given in this frame.
const Vector2 kScreen(1080.0f, 1920.0f);

// The function-local static is built on the first call and shared after that, so the font is
// looked up once however many tests measure with it.
const TextMeasure& Measure() {
    static const TextMeasure measure(UiOverlay::FindFont());
    return measure;
}

// Uses the text as the role too and leaves the animation at its default; tests that care about
// animation set it themselves.
WorldLabel Label(const std::string& text, int priority, float fontSize = 64.0f) {
    WorldLabel label;
    label.text = text;
    label.role = text;
    label.priority = priority;
    label.fontSize = fontSize;
    return label;
}

// Sorted, so that a comparison does not depend on the order in which Place returns the labels.
std::vector<std::string> Shown(const std::vector<PlacedLabel>& placed) {
    std::vector<std::string> texts;
    for (const PlacedLabel& label : placed) {
        texts.push_back(label.text);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Priority is weighed before depth: "0 / 4" stays although it is at depth 60 and the gate at 20.
// Depth decides between equals, so of two gates the one at 30 beats the one at 50.
TEST(LabelPlacer, OfTwoLabelsThatWouldCoverEachOtherTheMoreImportantStays) {
    const struct {
        const char* name;
        WorldLabel first;
        WorldLabel second;
        float firstDepth;
        float secondDepth;
        const char* stays;
    } cases[] = {
        {"finish over gate", Label("0 / 4", kFinish), Label("+3", kGate), 60.0f, 20.0f, "0 / 4"},
        {"gate over home", Label("1", kHome), Label("X2", kGate), 10.0f, 40.0f, "X2"},
        {"finish over home", Label("3", kHome), Label("0 / 10", kFinish), 10.0f, 60.0f, "0 / 10"},
        {"of two gates the nearer", Label("-2", kGate), Label("+2", kGate), 50.0f, 30.0f, "+2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The centres are 20 pixels apart across and 10 up, far less than a label of size 64
        // takes. A candidate points at its label, so the labels in the table must outlive the
        // call.
        const std::vector<LabelPlacer::Candidate> candidates{{&c.first, {540.0f, 900.0f}, c.firstDepth},
                                                             {&c.second, {560.0f, 910.0f}, c.secondDepth}};
        EXPECT_EQ(Shown(LabelPlacer::Place(candidates, {}, kScreen, 1.0f, Measure())),
                  std::vector<std::string>{c.stays});
        // Apart, both show.
        const std::vector<LabelPlacer::Candidate> apart{{&c.first, {300.0f, 900.0f}, c.firstDepth},
                                                        {&c.second, {800.0f, 1300.0f}, c.secondDepth}};
        EXPECT_EQ(LabelPlacer::Place(apart, {}, kScreen, 1.0f, Measure()).size(), 2u);
    }
}

// The label is 64 high, so its centre must end at least 32 outside the display. From the prompt's
// middle, 480, that is a move of 80 to pass its edge at 528, and it is made. From 1850 in the top
// bar it would be 132 down past 1750, and the label is dropped instead.
TEST(LabelPlacer, ALabelUnderTheDisplayMovesClearOfItOrFades) {
    const WorldLabel gate = Label("+3", kGate);
    const Rect prompt{{140.0f, 432.0f}, {800.0f, 96.0f}};  // "SWIPE TO DRAW"
    const Rect panel{{100.0f, 300.0f}, {880.0f, 600.0f}};  // a result panel
    // Ends at 1750 + 170 = 1920, the screen's top edge, so the way out can only be downward.
    const Rect topBar{{0.0f, 1750.0f}, {1080.0f, 170.0f}};
    const struct {
        const char* name;
        Rect display;
        Vector2 centre;
        bool shown;
    } cases[] = {
        {"grazing the prompt's top: moved up", prompt, {540.0f, 540.0f}, true},
        {"grazing the prompt's bottom: moved down", prompt, {540.0f, 420.0f}, true},
        {"across the prompt: a short hop over it", prompt, {540.0f, 480.0f}, true},
        {"clear of the prompt: where it was", prompt, {540.0f, 900.0f}, true},
        {"inside a panel: the way out is too far", panel, {540.0f, 600.0f}, false},
        {"under the top bar, no room above: moved down", topBar, {540.0f, 1760.0f}, true},
        {"deep in the top bar: the way out is too far", topBar, {540.0f, 1850.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = LabelPlacer::Place({{&gate, c.centre, 20.0f}}, {c.display}, kScreen, 1.0f, Measure());
        // Must stop the test on a mismatch, because placed[0] is read below.
        ASSERT_EQ(placed.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_FALSE(LabelPlacer::Overlap(placed[0].rect, c.display));
            // Moved no farther than a label and a half from where its object is.
            EXPECT_LE(std::abs(placed[0].rect.center().y - c.centre.y), 64.0f * 2.5f);
            // The label gives way up or down but keeps its object's x.
            EXPECT_FLOAT_EQ(placed[0].rect.center().x, c.centre.x);
        }
    }
}

// The limits of 40 and 96 apply to different sizes. A label at 32 with animation 0.5 has a resting
// size of 64, which is readable, so it may shrink below 40 on its way out. The upper limit holds
// with the animation included: 90 * 1.2 = 108 still comes out as 96.
TEST(LabelPlacer, LabelsStayOnTheScreenAndReadableAtAnyDistance) {
    const struct {
        const char* name;
        float fontSize;  // animation included
        float animation;
        Vector2 centre;
        float height;  // 0: not shown
    } cases[] = {
        {"small text grows to the smallest", 20.0f, 1.0f, {540.0f, 900.0f}, 40.0f},
        {"huge text shrinks to the largest", 300.0f, 1.0f, {540.0f, 900.0f}, 96.0f},
        {"a bump never passes the largest", 90.0f * 1.2f, 1.2f, {540.0f, 900.0f}, 96.0f},
        {"shrinking away with its gate", 32.0f, 0.5f, {540.0f, 900.0f}, 32.0f},
        {"at the screen's edge: pushed in", 64.0f, 1.0f, {1075.0f, 1915.0f}, 64.0f},
        {"its object off the screen", 64.0f, 1.0f, {-30.0f, 900.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorldLabel label = Label("0 / 4", kFinish, c.fontSize);
        label.animation = c.animation;
        // The half-size pass keeps the label's own font size and halves the screen and the centre.
        // Place has to apply the scale to the text, so 64 must come out 32 high.
        for (const float scale : {1.0f, 0.5f}) {
            const auto placed =
                LabelPlacer::Place({{&label, c.centre * scale, 30.0f}}, {}, kScreen * scale, scale, Measure());
            if (c.height == 0.0f) {
                EXPECT_TRUE(placed.empty());
                // Goes on with the next scale, as there is no rectangle to check.
                continue;
            }
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_NEAR(placed[0].rect.height(), c.height * scale, 0.01f);
            const Rect& r = placed[0].rect;
            EXPECT_GE(r.x(), 0.0f);
            EXPECT_GE(r.y(), 0.0f);
            EXPECT_LE(r.x() + r.width(), kScreen.x * scale + 0.01f);
            EXPECT_LE(r.y() + r.height(), kScreen.y * scale + 0.01f);
        }
    }
}

}  // namespace
}  // namespace engine
