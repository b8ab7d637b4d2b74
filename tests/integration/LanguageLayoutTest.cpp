// SPDX-License-Identifier: MIT
// Every language's texts fit where the English ones do: on the start screen, the settings and
// garage screens, the win panel of the first level and at the start of every level with its
// lesson, no text runs off the screen, none is shrunk past reading, and no two texts clear of each
// other in English cover each other.

#include "model/Strings.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScreenBox.hpp"
#include "support/ShippedLevels.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

struct ShownText {
    std::string name;  // the object's name, with "#2" for its second text of that name
    std::string text;
    float size = 0.0f;
    Box rect;
};

// Each layout event's shown texts, by the frame it was written in.
std::map<std::int64_t, std::vector<ShownText>> Texts(const HeadlessGame::Result& result) {
    std::map<std::int64_t, std::vector<ShownText>> layouts;
    for (const engine::JsonDocument& event : result.trace) {
        if (event.value("event", "") != "layout") {
            continue;
        }
        std::vector<ShownText>& texts = layouts[event.value("frame", std::int64_t{0})];
        texts.clear();
        std::map<std::string, int> seen;
        for (const engine::JsonDocument& item : event.at("items")) {
            if (item.value("kind", "") != "text" || item.value("text", "").empty()) {
                continue;
            }
            const std::string name = item.value("name", "");
            const int count = ++seen[name];
            const auto& r = item.at("rect");
            texts.push_back(
                {count == 1 ? name : name + "#" + std::to_string(count), item.value("text", ""),
                 item.value("size", 0.0f),
                 Box{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()}});
        }
    }
    return layouts;
}

const ShownText* Named(const std::vector<ShownText>& texts, const std::string& name) {
    for (const ShownText& text : texts) {
        if (text.name == name) {
            return &text;
        }
    }
    return nullptr;
}

bool OnReferenceScreen(const Box& box) {
    constexpr float kSlack = 0.01f;
    return box.x >= -kSlack && box.y >= -kSlack && box.x + box.w <= 1080.0f + kSlack &&
           box.y + box.h <= 1920.0f + kSlack;
}

// The start screen, the settings and the garage opened and closed, then the first level won.
HeadlessGame::Result Tour(const std::string& language) {
    HeadlessGame game;
    game.Speak(language);
    const std::string route = ShippedLevels().front().hintRoute.dump();
    return game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 20},
        {"click": "settings"}, {"wait": 20}, {"click": "back"}, {"wait": 10},
        {"click": "garage"}, {"wait": 20}, {"click": "back"}, {"wait": 10},
        {"tap": true}, {"stroke": {"from": "leader", "world": )" +
                    route + R"(}},
        {"until": {"state": ["FINISH", "GAMEOVER"], "max_frames": 3000}}, {"wait": 90}]})");
}

// Every layout of `run` against the English one at the same moment of the same script.
void ExpectFitsLikeEnglish(const HeadlessGame::Result& englishRun, const HeadlessGame::Result& run) {
    const auto english = Texts(englishRun);
    const auto layouts = Texts(run);
    ASSERT_FALSE(layouts.empty());
    for (const auto& [frame, texts] : layouts) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        auto moment = english.upper_bound(frame);
        if (moment == english.begin()) {
            continue;
        }
        const std::vector<ShownText>& before = std::prev(moment)->second;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const ShownText& a = texts[i];
            EXPECT_TRUE(OnReferenceScreen(a.rect)) << a.name << " \"" << a.text << "\" runs off the screen";
            const ShownText* aEnglish = Named(before, a.name);
            if (!aEnglish) {
                continue;
            }
            EXPECT_GE(a.size, aEnglish->size * 0.5f) << a.name << " \"" << a.text << "\" shrunk past reading";
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const ShownText& b = texts[j];
                const ShownText* bEnglish = Named(before, b.name);
                if (bEnglish && !Overlap(aEnglish->rect, bEnglish->rect)) {
                    EXPECT_FALSE(Overlap(a.rect, b.rect))
                        << a.name << " \"" << a.text << "\" on " << b.name << " \"" << b.text << "\"";
                }
            }
        }
    }
}

class LanguageLayout : public testing::TestWithParam<std::string_view> {};

TEST_P(LanguageLayout, EveryTextFitsWhereTheEnglishOneDoes) {
    static const HeadlessGame::Result englishRun = Tour("en");
    ASSERT_EQ(englishRun.exitCode, 0) << englishRun.errors;
    const HeadlessGame::Result run = Tour(std::string(GetParam()));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.End().value("state", ""), "FINISH");
    ExpectFitsLikeEnglish(englishRun, run);
}

// Each level's lesson, shown under the prompt at its start.
TEST_P(LanguageLayout, EveryLessonFitsWhereTheEnglishOneDoes) {
    constexpr const char* kStart = R"({"steps": [{"until": {"state": "START", "max_frames": 5}}, {"wait": 20}]})";
    for (const ShippedLevel& level : ShippedLevels()) {
        SCOPED_TRACE(level.file);
        HeadlessGame game;
        game.SaveProgress(level.Progress());
        const HeadlessGame::Result english = game.Run(kStart);
        ASSERT_EQ(english.exitCode, 0) << english.errors;
        game.Speak(std::string(GetParam()));
        const HeadlessGame::Result run = game.Run(kStart);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectFitsLikeEnglish(english, run);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLayout, testing::ValuesIn(Strings::kLanguages),
                         [](const testing::TestParamInfo<std::string_view>& language) {
                             std::string name;
                             for (const char c : language.param) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace Pellworth::test
