// SPDX-License-Identifier: MIT
// The screen layout the trace reports, through the real game binary: what the player sees of the
// cars, the home, the finish, the world labels and the heads-up display, and that none of the
// labels covers another or the display in any shipped level.

#include "support/HeadlessGame.hpp"
#include "support/ScreenBox.hpp"
#include "support/ShippedLevels.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

struct LayoutItem {
    std::string name;
    std::string kind;
    std::string text;
    Box rect;
};

// One layout event with the game's state at the time it was written.
struct Layout {
    std::int64_t frame = 0;
    std::string state;
    std::vector<LayoutItem> items;

    std::optional<LayoutItem> Find(std::string_view name, std::string_view kind) const {
        for (const LayoutItem& item : items) {
            if (item.name == name && item.kind == kind) {
                return item;
            }
        }
        return std::nullopt;
    }
};

std::vector<Layout> Layouts(const HeadlessGame::Result& result) {
    std::vector<Layout> layouts;
    std::string state = "NONE";
    for (const engine::JsonDocument& event : result.trace) {
        const std::string kind = event.value("event", "");
        if (kind == "state") {
            state = event.value("value", "");
        } else if (kind == "layout") {
            Layout layout{event.value("frame", std::int64_t{0}), state, {}};
            for (const engine::JsonDocument& item : event.at("items")) {
                const auto& r = item.at("rect");
                layout.items.push_back(
                    {item.value("name", ""), item.value("kind", ""), item.value("text", ""),
                     Box{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()}});
            }
            layouts.push_back(std::move(layout));
        }
    }
    return layouts;
}

bool OnReferenceScreen(const Box& box) {
    return box.w > 0.0f && box.h > 0.0f && box.x >= 0.0f && box.y >= 0.0f && box.x + box.w <= 1080.0f + 0.01f &&
           box.y + box.h <= 1920.0f + 0.01f;
}

// The last layout written while the game was in `state`.
std::optional<Layout> LastIn(const std::vector<Layout>& layouts, std::string_view state) {
    std::optional<Layout> last;
    for (const Layout& layout : layouts) {
        if (layout.state == state) {
            last = layout;
        }
    }
    return last;
}

TEST(LayoutTrace, LevelTwoAtItsStartShowsTheCarTheHomeTheFinishTheGateAndTheTitle) {
    const HeadlessGame game;
    game.SaveProgress(R"({"level":1,"levelCounter":1,"coins":0})");
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 30}, {"tap": true}, {"wait": 2}
    ]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::vector<Layout> layouts = Layouts(result);
    const std::optional<Layout> start = LastIn(layouts, "START");
    ASSERT_TRUE(start) << "no layout while the level waited for its first stroke";

    const auto leader = start->Find("leader", "object");
    const auto home = start->Find("home", "object");
    const auto finish = start->Find("finish", "object");
    ASSERT_TRUE(leader && home && finish);
    for (const LayoutItem* object : {&*leader, &*home, &*finish}) {
        SCOPED_TRACE(object->name);
        EXPECT_TRUE(OnReferenceScreen(object->rect));
    }
    // The home at the bottom of the screen, the finish at the top, the car big enough to press.
    EXPECT_LT(home->rect.y + home->rect.h * 0.5f, 1920.0f / 3.0f);
    EXPECT_GT(finish->rect.y + finish->rect.h * 0.5f, 1920.0f * 2.0f / 3.0f);
    EXPECT_GE(leader->rect.w, 48.0f);

    const auto gate = start->Find("gate", "label");
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->text, "+3");
    EXPECT_GE(gate->rect.h, 40.0f);
    EXPECT_LE(gate->rect.h, 96.0f);
    const auto finishLabel = start->Find("finish", "label");
    ASSERT_TRUE(finishLabel);
    EXPECT_EQ(finishLabel->text, "0 / 5");
    const auto title = start->Find("levelnumText", "text");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Level 2");
    EXPECT_GT(title->rect.y, 1920.0f * 0.85f);
    EXPECT_TRUE(OnReferenceScreen(title->rect));
    EXPECT_TRUE(start->Find("soundToggle", "button"));
    // The restart button comes with the first stroke, as the display always had it.
    EXPECT_FALSE(start->Find("restart", "button"));
    const std::optional<Layout> play = LastIn(layouts, "PLAY");
    ASSERT_TRUE(play);
    const auto restart = play->Find("restart", "button");
    ASSERT_TRUE(restart);
    EXPECT_TRUE(OnReferenceScreen(restart->rect));
}

// Every shipped level, driven along its hint route through its gates to the finish, and once more
// along the straight line to the finish, which loses most of them: no world label covers another or
// the display, at the start, on the way or at the result.
TEST(LayoutTrace, NoLabelCoversAnotherOrTheDisplayInAnyShippedLevel) {
    for (const ShippedLevel& level : ShippedLevels()) {
        for (const bool straight : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << level.file << (straight ? " along the straight line" : " along its hint"));
            const HeadlessGame game;
            game.SaveProgress(level.Progress());
            const std::string route =
                straight ? engine::JsonDocument::array({level.hintRoute.back()}).dump() : level.hintRoute.dump();
            // A long hint drives until its result; the straight line may never reach one.
            const std::string drive =
                straight ? R"({"wait": 900})" : R"({"until": {"state": ["FINISH", "GAMEOVER"], "max_frames": 3000}},
            {"wait": 30})";
            const auto result = game.Run(R"({"steps": [
            {"until": {"state": "START", "max_frames": 5}}, {"wait": 20}, {"tap": true},
            {"stroke": {"from": "leader", "world": )" +
                                         route + "}}, " + drive + "]}");
            ASSERT_EQ(result.exitCode, 0) << result.errors;
            const std::string ending = result.End().value("state", "");
            ASSERT_TRUE(ending == "FINISH" || ending == "GAMEOVER" || (straight && ending == "PLAY"))
                << "ended in " << ending;

            const std::vector<Layout> layouts = Layouts(result);
            for (const std::string_view state : {std::string_view("START"), std::string_view("PLAY")}) {
                EXPECT_TRUE(LastIn(layouts, state)) << "no layout in " << state;
            }
            ASSERT_TRUE(LastIn(layouts, ending)) << "no layout at the result";
            std::size_t labelsSeen = 0;
            for (const Layout& layout : layouts) {
                SCOPED_TRACE(testing::Message() << "frame " << layout.frame << " in " << layout.state);
                std::vector<const LayoutItem*> labels;
                std::vector<const LayoutItem*> display;
                for (const LayoutItem& item : layout.items) {
                    if (item.kind == "label") {
                        labels.push_back(&item);
                    } else if (item.kind != "object") {
                        display.push_back(&item);
                    }
                }
                labelsSeen += labels.size();
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    EXPECT_TRUE(OnReferenceScreen(labels[i]->rect)) << labels[i]->name << " " << labels[i]->text;
                    for (std::size_t j = i + 1; j < labels.size(); ++j) {
                        EXPECT_FALSE(Overlap(labels[i]->rect, labels[j]->rect))
                            << labels[i]->name << " \"" << labels[i]->text << "\" on " << labels[j]->name << " \""
                            << labels[j]->text << "\"";
                    }
                    for (const LayoutItem* widget : display) {
                        EXPECT_FALSE(Overlap(labels[i]->rect, widget->rect))
                            << labels[i]->name << " \"" << labels[i]->text << "\" on " << widget->name;
                    }
                }
            }
            // A level whose labels all faded would pass the above on nothing.
            EXPECT_GT(labelsSeen, layouts.size());
        }
    }
}

}  // namespace
}  // namespace Pellworth::test
