// SPDX-License-Identifier: MIT
// How a canvas text is fitted to its rectangle: shrunk, or broken onto lines where it may break.

#include "engine/render/ScreenLayout.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Transform.hpp"

#include "engine/render/TextMeasure.hpp"
#include "engine/render/UiOverlay.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Checks how ScreenLayout fits a text to a width, where it puts the resulting lines and what part
// of the screen an object covers. Fit takes a text made of runs and returns lines of runs with one
// font size; TextLines turns that result into rectangles. Trail builds a text with marked break
// points, while Joined, Lines and Widest turn a fitted text into plain strings and a width that
// can be compared. The font measure is created on the first call and shared by the tests, so
// expected and actual widths come from the same font.
const TextMeasure& Measure() {
    static const TextMeasure measure(UiOverlay::FindFont());
    return measure;
}

const Vector4 kGreen{0.2f, 0.75f, 0.35f, 1.0f};
const Vector4 kRed{0.9f, 0.27f, 0.23f, 1.0f};

// "8 → X3 → 24 → ...": a line may break before the arrow that leads to each gate.
std::vector<TextRun> Trail(const std::vector<std::pair<std::string, int>>& steps, int first) {
    const std::string arrow = " \u2192 ";
    std::vector<TextRun> runs{{std::to_string(first), std::nullopt}};
    for (const auto& [gate, count] : steps) {
        // The third field allows a line break before this run.
        runs.push_back({arrow, std::nullopt, true});
        runs.push_back({gate, gate[0] == '+' || gate[0] == 'X' ? kGreen : kRed});
        // This arrow has no such mark, so a gate cannot be parted from the count it leads to.
        runs.push_back({arrow, std::nullopt});
        runs.push_back({std::to_string(count), std::nullopt});
    }
    return runs;
}

std::string Joined(const std::vector<TextRun>& runs) {
    std::string text;
    for (const TextRun& run : runs) {
        text += run.text;
    }
    return text;
}

std::vector<std::string> Lines(const FittedText& fitted) {
    std::vector<std::string> lines;
    for (const std::vector<TextRun>& line : fitted.lines) {
        lines.push_back(Joined(line));
    }
    return lines;
}

float Widest(const FittedText& fitted) {
    float widest = 0.0f;
    for (const std::vector<TextRun>& line : fitted.lines) {
        // Measures each line as one string at the fitted size, the size it will be drawn at.
        widest = std::max(widest, Measure().Extent(Joined(line), fitted.size).x);
    }
    return widest;
}

// Makes texts that may shrink and may use a given number of lines. They live in the fixture's
// scene, so the references stay usable until the test ends.
class Fitting : public ::testing::Test {
protected:
    Text& Make(int maxLines) {
        Text& text = scene.CreateGameObject("Line").AddComponent<Text>();
        text.SetShrinkToFit(true);
        text.SetMaxLines(maxLines);
        return text;
    }

    Scene scene;
};

TEST_F(Fitting, ALongTrailBreaksBeforeAGateKeepingEachGateWithItsCountAndItsColour) {
    Text& text = Make(2);
    text.SetRuns(Trail({{"X3", 24}, {"+12", 36}, {"/4", 9}, {"-1", 8}, {"X2", 16}}, 8));
    const FittedText fitted = ScreenLayout::Fit(text, 56.0f, 768.0f, Measure());
    // The break falls before an arrow, and the spaces at the break are dropped: the first line
    // ends in "36" and the second begins with the arrow itself.
    EXPECT_EQ(Lines(fitted), (std::vector<std::string>{"8 \u2192 X3 \u2192 24 \u2192 +12 \u2192 36",
                                                       "\u2192 /4 \u2192 9 \u2192 -1 \u2192 8 \u2192 X2 \u2192 16"}));
    // Breaking has to keep the text at or above the readable share of 56; shrinking far enough to
    // fit one line is not the answer here.
    EXPECT_GE(fitted.size, ScreenLayout::kReadableShare * 56.0f);
    EXPECT_LE(Widest(fitted), 768.0f + 0.5f);
    // The gates keep their colours on both lines.
    std::vector<std::pair<std::string, Vector4>> gates;
    for (const std::vector<TextRun>& line : fitted.lines) {
        for (const TextRun& run : line) {
            // Only the gates were given a colour, so the runs that have one must be the five gates
            // in their old order.
            if (run.color) {
                gates.emplace_back(run.text, *run.color);
            }
        }
    }
    EXPECT_EQ(gates, (std::vector<std::pair<std::string, Vector4>>{
                         {"X3", kGreen}, {"+12", kGreen}, {"/4", kRed}, {"-1", kRed}, {"X2", kGreen}}));
}

// One line is tried first, and a text that needs just a little shrinking stays there even when two
// are allowed. It breaks when one line would become unreadable. Once it has all its lines, or no
// place to break, it shrinks as far as the width demands, even below the readable share.
TEST_F(Fitting, ATextStaysOnOneLineWhileItCanBeReadThereAndShrinksOnlyAtItsMostLines) {
    const std::string lesson = "MULTIPLY BEFORE YOU ADD: X2 THEN +3 MAKES MORE THAN +3 THEN";
    const struct {
        const char* what;
        std::string text;
        int maxLines;
        float width;
        std::vector<std::string> lines;
        bool fullSize;
        bool readable;  // at or above the readable share of its size
    } cases[] = {
        {"it fits", "A GATE CHANGES THE COUNT", 2, 984.0f, {"A GATE CHANGES THE COUNT"}, true, true},
        {"a little too wide", "A GATE CHANGES THE COUNT", 2, 700.0f, {"A GATE CHANGES THE COUNT"}, false, true},
        {"one line only", lesson, 1, 984.0f, {lesson}, false, false},
        {"two lines, the breaks at spaces and the halves even",
         lesson,
         2,
         984.0f,
         {"MULTIPLY BEFORE YOU ADD: X2 THEN", "+3 MAKES MORE THAN +3 THEN"},
         true,
         true},
        {"two lines are still too wide: they shrink",
         lesson,
         2,
         400.0f,
         {"MULTIPLY BEFORE YOU ADD: X2 THEN", "+3 MAKES MORE THAN +3 THEN"},
         false,
         false},
        {"one word has nowhere to break",
         "MULTIPLYBEFOREYOUADDX2THEN",
         3,
         300.0f,
         {"MULTIPLYBEFOREYOUADDX2THEN"},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Text for each case, so that no line limit or wording is left from the one before.
        Text& text = Make(c.maxLines);
        text.SetText(c.text);
        const FittedText fitted = ScreenLayout::Fit(text, 52.0f, c.width, Measure());
        EXPECT_EQ(Lines(fitted), c.lines);
        EXPECT_LE(Widest(fitted), c.width + 0.5f);
        if (c.fullSize) {
            EXPECT_FLOAT_EQ(fitted.size, 52.0f);
        } else {
            // The text must be smaller than asked for, but the case does not fix the size, which
            // depends on the font found.
            EXPECT_LT(fitted.size, 52.0f);
        }
        EXPECT_EQ(fitted.size >= ScreenLayout::kReadableShare * 52.0f, c.readable) << fitted.size;
    }
}

TEST_F(Fitting, TheLinesStandOneUnderTheOtherCentredOnTheText) {
    Text& text = Make(2);
    text.SetText("MULTIPLY BEFORE YOU ADD: X2 THEN +3 MAKES MORE THAN +3 THEN");
    text.gameObject().transform().SetPosition(Vector3(500.0f, 300.0f, 0.0f));
    // At this width the text takes two lines at its full size of 52, as the table above shows.
    const FittedText fitted = ScreenLayout::Fit(text, 52.0f, 984.0f, Measure());
    const std::vector<ScreenTextLine> lines = ScreenLayout::TextLines(text.gameObject(), text, fitted, Measure());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].rect.y(), lines[1].rect.y() + fitted.size, 0.01f) << "the first line on top";
    // Each line is one font size high, and the two meet at the text's own y. With size 52 they
    // span 248 to 352, so the block is centred on 300.
    EXPECT_NEAR(lines[0].rect.y() + lines[0].rect.height(), 300.0f + fitted.size, 0.01f);
    EXPECT_NEAR(lines[1].rect.y(), 300.0f - fitted.size, 0.01f);
    for (const ScreenTextLine& line : lines) {
        EXPECT_NEAR(line.rect.center().x, 500.0f, 0.01f);
    }
}

// A run without a window lays out what shows of the ground from the box a shape will fill: the
// same place as the made shape, and the shape is never made for it.
TEST(ObjectRect, AShapeMadeOnlyWhenDrawnShowsWhereItsMadeTwinDoesWithoutBeingMade) {
    Scene scene;
    GameObject& eye = scene.CreateGameObject("Camera");
    eye.transform().SetPositionAndRotation({0.0f, 14.0f, -14.0f}, Euler(Vector3(40.0f, 0.0f, 0.0f)));
    const Camera& camera = eye.AddComponent<Camera>();
    GameObject& field = scene.CreateGameObject("Field");
    field.transform().SetPosition({1.0f, 0.0f, 2.0f});
    field.transform().SetLocalScale({6.0f, 1.0f, 4.0f});
    auto& renderer = field.AddComponent<MeshRenderer>();

    // The reference comes from a mesh whose vertices exist from the start.
    renderer.SetMesh(std::make_shared<const Mesh>(ProceduralMeshes::Plane(1.0f, 1.0f)));
    const auto made = ScreenLayout::ObjectRect(field, camera);
    ASSERT_TRUE(made);

    int makes = 0;
    // The same extent as Plane(1, 1): half a unit either way in x and z and no height. If the two
    // differed, the rectangles below would not match.
    const Mesh::Bounds declared{.min = {-0.5f, 0.0f, -0.5f}, .max = {0.5f, 0.0f, 0.5f}};
    const auto later = std::make_shared<const Mesh>("field", declared, [&makes] {
        ++makes;
        return ProceduralMeshes::Plane(1.0f, 1.0f);
    });
    // Swaps the mesh on the same renderer, so the object, its scale and the camera stay the same
    // and only the source of the box changes.
    renderer.SetMesh(later);
    const auto told = ScreenLayout::ObjectRect(field, camera);
    // Stops here if nothing shows, because the rectangle is read through the pointer below.
    ASSERT_TRUE(told);
    EXPECT_NEAR(told->x(), made->x(), 1e-3f);
    EXPECT_NEAR(told->y(), made->y(), 1e-3f);
    EXPECT_NEAR(told->width(), made->width(), 1e-3f);
    EXPECT_NEAR(told->height(), made->height(), 1e-3f);
    // Two empty rectangles would also agree, so the reference must have a real size for the
    // comparison to mean anything.
    EXPECT_GT(made->width(), 0.0f);
    EXPECT_GT(made->height(), 0.0f);
    // Laying out both times has not run the maker: the declared box was enough.
    EXPECT_EQ(makes, 0);
}

}  // namespace
}  // namespace engine
