// SPDX-License-Identifier: MIT
// The result panels, the dead-end hint, the sound toggle and the layout of the heads-up display, in
// the real main scene playing a straight test track.

#include "engine/core/Json.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SoundSwitch.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameEntity.hpp"
#include "model/LevelStars.hpp"
#include "run/LayoutSnapshot.hpp"
#include "support/ContentCopy.hpp"
#include "support/MainScene.hpp"
#include "ui/GameInfoView.hpp"
#include "ui/TutorView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector2;
using engine::Vector3;

// A count gate across the straight track.
struct Gate {
    const char* type;
    int value;
    float z;
};

// Level 1 replaced by a straight track: the home at z = 0 and the finish at z = 40 unless told.
struct Track {
    int start = 1;
    int need = 1;
    bool obstacle = false;
    int coins = 0;
    std::vector<Gate> gates = {};
    const char* obstacleType = "barierBeton";
    std::string lesson = {};
    float homeZ = 0.0f;
    float finishZ = 40.0f;
    int coinsAside = 0;           // far off the straight route, never taken
    std::string savedStars = {};  // the stars record the player comes with
};

class Game {
public:
    explicit Game(const Track& track, Vector2 screen = {1080.0f, 1920.0f}) : finishZ(track.finishZ) {
        content.Edit("levels/level01.json", [&track](engine::JsonDocument& level) {
            level["startCarCount"] = track.start;
            level["needCarCount"] = track.need;
            level["homePosition"] = {0.0f, 0.0f, track.homeZ};
            level["finishPosition"] = {0.0f, 0.0f, track.finishZ};
            level["countChangers"] = engine::JsonDocument::array();
            for (const Gate& gate : track.gates) {
                level["countChangers"].push_back({{"position", {0, 0, gate.z}},
                                                  {"rotation", {0, 0, 0, 1}},
                                                  {"type", gate.type},
                                                  {"value", gate.value}});
            }
            level["obstacles"] = engine::JsonDocument::array();
            if (track.obstacle) {
                level["obstacles"].push_back(
                    {{"position", {0, 0, 20}}, {"rotation", {0, 0, 0, 1}}, {"type", track.obstacleType}});
            }
            level.erase("lesson");
            if (!track.lesson.empty()) {
                level["lesson"] = track.lesson;
            }
            level["coinObjects"] = engine::JsonDocument::array();
            for (int i = 0; i < track.coins; ++i) {
                level["coinObjects"].push_back({{"position", {0, 0, 10 + 5 * i}}});
            }
            for (int i = 0; i < track.coinsAside; ++i) {
                level["coinObjects"].push_back({{"position", {12, 0, 10 + 5 * i}}});
            }
        });
        scene = std::make_unique<test::MainScene>(content.path());
        scene->scene().input().SetSource(fingers);
        scene->services().haptics = haptics;
        if (!track.savedStars.empty()) {
            scene->store().SetString(LevelStars::kKey, track.savedStars);
        }
        engine::Screen::SetResolution(static_cast<int>(screen.x), static_cast<int>(screen.y));
        scene->Boot();
        root = scene->enterPoint().root()->rootEntity().get();
        hud = root->startUpReferences().gameInfoView.get();
    }

    GameState State() const { return root->gameStateProperty()->Value(); }
    Vector3 Leader() const { return root->gameEntity()->gameLogic()->levelEntity()->pm().convoy().front()->position(); }
    static Vector2 Screen(Vector3 world) {
        const Vector3 point = engine::Camera::main()->WorldToScreenPoint(world);
        return {point.x, point.y};
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene->scene().Tick();
        }
    }
    // By default high in the middle of the screen, where no button is.
    void Tap(std::optional<Vector2> where = std::nullopt) {
        const Vector2 at = where.value_or(Vector2(0.5f * static_cast<float>(engine::Screen::width()),
                                                  0.9f * static_cast<float>(engine::Screen::height())));
        fingers->Press(0, at);
        Tick();
        fingers->Release(0);
        Tick();
    }
    // Presses on the leader and drags straight ahead to z, half a unit a frame, then lifts.
    void Draw(float toZ) {
        Vector3 at = Leader();
        fingers->Press(0, Screen(at));
        Tick();
        while (at.z < toZ) {
            at.z = std::min(toZ, at.z + 0.5f);
            fingers->Move(0, Screen(at));
            Tick();
        }
        fingers->Release(0);
        Tick();
    }
    void RunUntilNot(GameState state, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && State() == state; ++i) {
            Tick();
        }
    }
    // Plays the level to its end along the whole track; the panel has slid in, after the wreck
    // has been seen if the leader crashed.
    void Play() {
        Tap();
        Draw(finishZ + 5.0f);
        RunUntilNot(GameState::PLAY);
        Tick(90);
    }
    // The screen as the layout trace describes it now.
    engine::JsonDocument Layout() {
        engine::JsonDocument event = engine::JsonDocument::object();
        layout.Describe(scene->scene(), event);
        return event;
    }

    float finishZ;
    test::ContentCopy content;
    std::shared_ptr<engine::ScriptInputSource> fingers = std::make_shared<engine::ScriptInputSource>();
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::unique_ptr<test::MainScene> scene;
    RootEntity* root = nullptr;
    GameInfoView* hud = nullptr;
    LayoutSnapshot layout;
};

// The named item of a layout, as [x, y, w, h] in points; none when it is not shown.
std::optional<engine::Rect> ItemRect(const engine::JsonDocument& layout, std::string_view name, std::string_view kind) {
    for (const engine::JsonDocument& item : layout.at("items")) {
        if (item.value("name", "") == name && item.value("kind", "") == kind) {
            const auto& r = item.at("rect");
            return engine::Rect{Vector2(r.at(0).get<float>(), r.at(1).get<float>()),
                                Vector2(r.at(2).get<float>(), r.at(3).get<float>())};
        }
    }
    return std::nullopt;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b);

const engine::Vector4 kGreen{0.184f, 0.749f, 0.357f, 1.0f};
const engine::Vector4 kRed{0.910f, 0.271f, 0.235f, 1.0f};

TEST(ResultPanel, ALossTellsWhyWithTheCountTrailOrWhatTheLeaderHit) {
    const struct {
        const char* what;
        Track track;
        const char* title;
        const char* line;
        const char* note;
    } cases[] = {
        {"the leader hits a barrier", {1, 1, true}, "CRASHED", "THE LEADER HIT A CONCRETE BARRIER", ""},
        {"the leader hits a cone",
         {.start = 1, .need = 1, .obstacle = true, .obstacleType = "cone"},
         "CRASHED",
         "THE LEADER HIT A CONE",
         ""},
        {"too few cars and no gate", {2, 3, false}, "WRONG COUNT", "2 CARS CAME", "THE FINISH WANTED 3"},
        {"one car where two were wanted", {1, 2, false}, "WRONG COUNT", "1 CAR CAME", "THE FINISH WANTED 2"},
        {"through two gates to too many",
         {.start = 3, .need = 9, .gates = {{"multiply", 2, 10.0f}, {"plus", 5, 22.0f}}},
         "WRONG COUNT",
         "3 \u2192 X2 \u2192 6 \u2192 +5 \u2192 11",
         "THE FINISH WANTED 9"},
        {"a gate that takes away",
         {.start = 4, .need = 3, .gates = {{"minus", 2, 12.0f}}},
         "WRONG COUNT",
         "4 \u2192 -2 \u2192 2",
         "THE FINISH WANTED 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(c.track);
        game.Play();
        ASSERT_EQ(game.State(), GameState::GAMEOVER);
        EXPECT_TRUE(game.hud->failBackWidget()->activeSelf());
        EXPECT_FALSE(game.hud->winBackWidget()->activeSelf());
        EXPECT_EQ(game.hud->resultTitleWidget()->text(), c.title);
        EXPECT_EQ(game.hud->resultLineWidget()->text(), c.line);
        EXPECT_EQ(game.hud->resultNoteWidget()->text(), c.note);
        EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "TRY AGAIN");
        EXPECT_NE(game.hud->resultTitleWidget()->text(), game.hud->tapToPlayWidget()->text())
            << "the title does not repeat the prompt under it";

        // The tap that plays again puts the panel away.
        game.Tap();
        EXPECT_EQ(game.State(), GameState::START);
        EXPECT_FALSE(game.hud->failBackWidget()->activeSelf());
        EXPECT_FALSE(game.hud->resultLineWidget()->gameObject().activeSelf());
        EXPECT_FALSE(game.hud->resultNoteWidget()->gameObject().activeSelf());
    }
}

TEST(ResultPanel, TheTrailShowsGatesThatAddInGreenAndGatesThatTakeAwayInRed) {
    Game game(Track{.start = 3,
                    .need = 9,
                    .gates = {{"plus", 3, 8.0f}, {"devide", 2, 16.0f}, {"multiply", 3, 24.0f}, {"minus", 1, 32.0f}}});
    game.Play();
    ASSERT_EQ(game.State(), GameState::GAMEOVER);
    std::vector<std::pair<std::string, engine::Vector4>> gates;
    std::string numbers;
    for (const engine::TextRun& run : game.hud->resultLineWidget()->runs()) {
        if (run.color) {
            gates.emplace_back(run.text, *run.color);
        } else if (run.text.find("\u2192") == std::string::npos) {
            numbers += run.text + " ";
        }
    }
    const std::vector<std::pair<std::string, engine::Vector4>> expected{
        {"+3", kGreen}, {"/2", kRed}, {"X3", kGreen}, {"-1", kRed}};
    EXPECT_EQ(gates, expected);
    EXPECT_EQ(numbers, "3 6 3 9 8 ");
}

TEST(ResultPanel, ACrashStaysInViewForAboutASecondBeforeThePanelAndThePromptCome) {
    Game game(Track{1, 1, true});
    game.Tap();
    game.Draw(45.0f);
    game.RunUntilNot(GameState::PLAY);
    ASSERT_EQ(game.State(), GameState::GAMEOVER) << "the state turns at the crash, as it always did";
    game.Tick(50);
    EXPECT_FALSE(game.hud->failBackWidget()->activeSelf()) << "the wreck is still in view";
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "");
    game.Tick(12);
    EXPECT_TRUE(game.hud->failBackWidget()->activeSelf());
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "TRY AGAIN");
    EXPECT_EQ(game.hud->resultTitleWidget()->text(), "CRASHED");
}

TEST(ResultPanel, AWinShowsTheCoinsThisLevelEarnedAndNothingOfCoinsWithoutOne) {
    const struct {
        int coins;
        const char* line;
    } cases[] = {{3, "+30 COINS"}, {0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        Game game(Track{2, 2, false, c.coins});
        game.Play();
        ASSERT_EQ(game.State(), GameState::FINISH);
        EXPECT_TRUE(game.hud->winBackWidget()->activeSelf());
        EXPECT_FALSE(game.hud->failBackWidget()->activeSelf());
        EXPECT_EQ(game.hud->resultTitleWidget()->text(), "LEVEL COMPLETE");
        EXPECT_EQ(game.root->coins()->Value(), 10 * c.coins);
        EXPECT_EQ(game.hud->resultLineWidget()->text(), c.line);
        EXPECT_EQ(game.hud->resultNoteWidget()->text(), "");
        EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "TAP TO NEXT");
        EXPECT_FALSE(ItemRect(game.Layout(), "resultLine", "text").has_value() && c.coins == 0)
            << "an empty line is not drawn";
    }
}

// The height a layout item's letters are drawn at, in points, and its lines.
float DrawnSize(const engine::JsonDocument& layout, std::string_view name) {
    for (const engine::JsonDocument& item : layout.at("items")) {
        if (item.value("name", "") == name && item.value("kind", "") == "text") {
            return item.at("size").get<float>();
        }
    }
    return 0.0f;
}

std::size_t DrawnLines(const engine::JsonDocument& layout, std::string_view name) {
    for (const engine::JsonDocument& item : layout.at("items")) {
        if (item.value("name", "") == name && item.value("kind", "") == "text") {
            return item.contains("lines") ? item.at("lines").size() : 1u;
        }
    }
    return 0u;
}

// The longest texts the panels and the lesson can hold, at the window shapes players use: every
// text inside its panel or the screen's safe margin, drawn no smaller than a player reads at a
// glance, and no panel with an empty band in it.
TEST(ResultPanel, EveryTextFitsInsideItsPanelWithAMarginAtEveryWindowShape) {
    const std::string lesson = "MULTIPLY FIRST: X2 THEN +3 BRINGS MORE CARS THAN +3 THEN X2.";
    ASSERT_EQ(lesson.size(), 60u);
    const struct {
        const char* what;
        Track track;
        std::size_t trailLines;
    } cases[] = {
        {"a long trail",
         {.start = 8,
          .need = 10,
          .gates = {{"multiply", 3, 6.0f},
                    {"plus", 12, 12.0f},
                    {"devide", 4, 18.0f},
                    {"minus", 1, 24.0f},
                    {"multiply", 2, 30.0f}},
          .lesson = lesson},
         2},
        {"a short trail",
         {.start = 3, .need = 9, .gates = {{"multiply", 2, 10.0f}, {"plus", 5, 22.0f}}, .lesson = lesson},
         1},
        {"eight where ten were wanted", {.start = 8, .need = 10, .lesson = lesson}, 1},
        {"the longest crash", {.start = 1, .need = 1, .obstacle = true, .lesson = lesson}, 1},
        {"a win", {.start = 2, .need = 2, .coins = 3, .lesson = lesson}, 1},
        {"a win without a coin", {.start = 2, .need = 2, .lesson = lesson}, 0},
        // The camera takes in a longer track from further off: the home stands at the screen's foot.
        {"a long track", {.start = 2, .need = 2, .lesson = lesson, .homeZ = -5.0f, .finishZ = 55.0f}, 0},
    };
    const struct {
        const char* name;
        Vector2 size;
    } shapes[] = {{"540x960", {540.0f, 960.0f}}, {"960x540", {960.0f, 540.0f}}, {"360x740", {360.0f, 740.0f}}};
    constexpr float kMargin = 48.0f;
    // Less than a line of text could fill.
    constexpr float kWidestBand = 80.0f;
    for (const auto& shape : shapes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(shape.name) + ", " + c.what);
            Game game(c.track, shape.size);
            // The camera settles on the level before the player reads anything.
            game.Tick(30);
            ASSERT_EQ(game.State(), GameState::START);

            // The lesson at the start: on the screen inside its safe margin, clear of the car,
            // the home, the finish and every other widget, and large enough to read.
            const engine::JsonDocument start = game.Layout();
            const auto line = ItemRect(start, "lesson", "text");
            ASSERT_TRUE(line);
            const float screenWidth = start.at("screen").at(0).get<float>();
            const float screenHeight = start.at("screen").at(1).get<float>();
            EXPECT_GE(line->x(), kMargin - 0.5f);
            EXPECT_GE(line->y(), kMargin - 0.5f);
            EXPECT_LE(line->x() + line->width(), screenWidth - kMargin + 0.5f);
            EXPECT_LE(line->y() + line->height(), screenHeight - kMargin + 0.5f);
            EXPECT_GE(DrawnSize(start, "lesson"), 0.7f * game.hud->lessonWidget()->fontSize());
            for (const engine::JsonDocument& item : start.at("items")) {
                const std::string name = item.value("name", "");
                // The ghost hand sweeps along the whole route, over everything in turn.
                if (name == "lesson" || name == "GhostHand" || item.value("kind", "") == "label") {
                    continue;
                }
                const auto other = ItemRect(start, name, item.value("kind", ""));
                EXPECT_FALSE(Overlap(*line, *other)) << "the lesson covers " << name;
            }

            game.Play();
            ASSERT_NE(game.State(), GameState::PLAY);
            const engine::JsonDocument result = game.Layout();
            const char* panelName = game.State() == GameState::FINISH ? "winBack" : "failBack";
            const auto panel = ItemRect(result, panelName, "panel");
            ASSERT_TRUE(panel);
            EXPECT_EQ(DrawnLines(result, "resultLine"), c.trailLines);
            std::vector<engine::Rect> drawn;
            // The row of stars stands under the title of a win: its stars are drawn in that band.
            std::vector<const engine::Text*> rows{game.hud->resultTitleWidget().get(), nullptr,
                                                  game.hud->resultLineWidget().get(),
                                                  game.hud->resultNoteWidget().get()};
            for (const engine::Text* text : rows) {
                const std::string name = text ? text->gameObject().name() : "star2";
                const auto box = ItemRect(result, name, text ? "text" : "panel");
                if (!box) {
                    EXPECT_TRUE(text || game.State() != GameState::FINISH) << "a win shows its stars";
                    continue;
                }
                SCOPED_TRACE(name);
                EXPECT_GE(box->x(), panel->x() + kMargin - 0.5f);
                EXPECT_LE(box->x() + box->width(), panel->x() + panel->width() - kMargin + 0.5f);
                EXPECT_GE(box->y(), panel->y());
                EXPECT_LE(box->y() + box->height(), panel->y() + panel->height());
                if (text) {
                    EXPECT_GE(DrawnSize(result, name), 0.7f * text->fontSize());
                }
                drawn.push_back(*box);
            }
            ASSERT_FALSE(drawn.empty());
            // From the panel's top edge down through its texts to its bottom edge, no band is empty.
            float above = panel->y() + panel->height();
            for (const engine::Rect& box : drawn) {
                EXPECT_LT(above - (box.y() + box.height()), kWidestBand) << "an empty band over a text";
                above = box.y();
            }
            EXPECT_LT(above - panel->y(), kWidestBand) << "an empty band at the panel's foot";
            EXPECT_FALSE(ItemRect(result, "lesson", "text")) << "the lesson is gone once the convoy set off";
        }
    }
}

// The stars a win earned pop in under the title one after another, each seen large and heard in
// the frame it pops, the pulses rising; the rest stay empty outlines.
TEST(WinStars, TheEarnedStarsPopInOneAfterAnotherEachSeenAndHeardInItsFrame) {
    const struct {
        const char* what;
        int taken;
        int aside;
        int stars;
    } cases[] = {
        {"every coin", 3, 0, 3},         {"a level without coins", 0, 0, 3}, {"two of three coins", 2, 1, 2},
        {"one of three coins", 1, 2, 1}, {"no coin of two", 0, 2, 1},
    };
    const engine::HapticKind pulses[] = {engine::HapticKind::LightImpact, engine::HapticKind::MediumImpact,
                                         engine::HapticKind::Success};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(Track{.coins = c.taken, .coinsAside = c.aside});
        game.Tap();
        game.Draw(game.finishZ + 5.0f);
        game.RunUntilNot(GameState::PLAY);
        ASSERT_EQ(game.State(), GameState::FINISH);
        const std::vector<engine::Ref<engine::Image>>& stars = game.hud->starImages();
        ASSERT_EQ(stars.size(), 3u);
        ASSERT_TRUE(game.hud->resultStarsWidget()->activeInHierarchy());
        const auto filled = [&stars] {
            return static_cast<int>(
                std::count_if(stars.begin(), stars.end(), [](const auto& star) { return star->sprite() == "star"; }));
        };
        EXPECT_EQ(filled(), 0) << "the stars come once the panel is in";

        std::vector<std::int64_t> popFrames;
        std::size_t heard = game.haptics->played().size();
        for (int frame = 0; frame < 120; ++frame) {
            const int before = filled();
            game.Tick();
            const int now = filled();
            std::vector<engine::HapticKind> pulsed(game.haptics->played().begin() + static_cast<long>(heard),
                                                   game.haptics->played().end());
            heard = game.haptics->played().size();
            ASSERT_LE(now - before, 1) << "one star a frame at most";
            if (now > before) {
                popFrames.push_back(frame);
                // Large as it lands, gold, and heard in this very frame.
                const engine::Image& star = *stars[static_cast<std::size_t>(before)];
                EXPECT_GT(star.gameObject().transform().localScale().x, 1.2f);
                EXPECT_GT(star.color().r, 0.9f);
                EXPECT_EQ(pulsed, std::vector<engine::HapticKind>{pulses[before]});
            } else {
                EXPECT_TRUE(pulsed.empty()) << "a pulse with no star at frame " << frame;
            }
        }
        ASSERT_EQ(static_cast<int>(popFrames.size()), c.stars);
        EXPECT_EQ(filled(), c.stars);
        for (int i = 0; i < 3; ++i) {
            // The earned ones from the left, settled to their size.
            EXPECT_EQ(stars[static_cast<std::size_t>(i)]->sprite(), i < c.stars ? "star" : "starEmpty");
            EXPECT_FLOAT_EQ(stars[static_cast<std::size_t>(i)]->gameObject().transform().localScale().x, 1.0f);
        }
        for (std::size_t i = 1; i < popFrames.size(); ++i) {
            EXPECT_EQ(popFrames[i] - popFrames[i - 1], 12) << "a fifth of a second apart";
        }
        EXPECT_EQ(game.hud->resultLineWidget()->text(), GameInfoView::CoinsLine(Strings::Of(game.scene->scene()), 10 * c.taken));
        // Kept at once, in one write of the record.
        EXPECT_EQ(LevelStars::Load(game.scene->store()).Best(0), c.stars);
        EXPECT_EQ(game.root->levelStars()->stars().Best(0), c.stars);

        // On to the next level: the panel and its stars go, and come back empty for the next win.
        game.Tap();
        game.Tick(2);
        EXPECT_EQ(game.State(), GameState::START);
        EXPECT_FALSE(game.hud->resultStarsWidget()->activeInHierarchy());
        EXPECT_EQ(filled(), 0);
    }
}

// With reduced motion the stars land at their size, still one after another and each heard.
TEST(WinStars, WithReducedMotionTheStarsLandAtTheirSize) {
    Game game(Track{.coins = 2});
    engine::CameraRig::SetReducedMotion(game.scene->scene(), true);
    game.Tap();
    game.Draw(game.finishZ + 5.0f);
    game.RunUntilNot(GameState::PLAY);
    ASSERT_EQ(game.State(), GameState::FINISH);
    const std::size_t heard = game.haptics->played().size();
    int popped = 0;
    for (int frame = 0; frame < 90; ++frame) {
        game.Tick();
        for (const auto& star : game.hud->starImages()) {
            EXPECT_FLOAT_EQ(star->gameObject().transform().localScale().x, 1.0f);
        }
        popped = static_cast<int>(std::count_if(game.hud->starImages().begin(), game.hud->starImages().end(),
                                                [](const auto& star) { return star->sprite() == "star"; }));
    }
    EXPECT_EQ(popped, 3);
    EXPECT_EQ(game.haptics->played().size() - heard, 3u);
}

// A level played again keeps its best: more stars raise it with "NEW BEST", fewer leave it and
// the record as they were.
TEST(WinStars, ALevelPlayedAgainOnlyEverRaisesItsBest) {
    const struct {
        const char* what;
        std::string saved;
        int taken;
        int best;
        const char* note;
        bool written;
    } cases[] = {
        {"first win", "", 1, 2, "", true},
        {"beats one star", R"({"best":{"1":1}})", 2, 3, "NEW BEST", true},
        {"one star under a best of three", R"({"best":{"1":3,"2":1}})", 0, 3, "", false},
        {"equals its best", R"({"best":{"1":2}})", 1, 2, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game(Track{.coins = c.taken, .coinsAside = 2 - c.taken, .savedStars = c.saved});
        const std::size_t writesBefore = game.scene->store().writes().size();
        game.Play();
        ASSERT_EQ(game.State(), GameState::FINISH);
        EXPECT_EQ(game.hud->resultNoteWidget()->text(), c.note);
        const LevelStars kept = LevelStars::Load(game.scene->store());
        EXPECT_EQ(kept.Best(0), c.best);
        std::size_t starWrites = 0;
        for (std::size_t i = writesBefore; i < game.scene->store().writes().size(); ++i) {
            starWrites += game.scene->store().writes()[i].first == LevelStars::kKey ? 1 : 0;
        }
        EXPECT_EQ(starWrites, c.written ? 1u : 0u);
        if (c.saved.find("\"2\":1") != std::string::npos) {
            EXPECT_EQ(kept.Best(1), 1) << "the other levels' stars stay";
        }
    }
}

TEST(Lesson, ShowsAtTheStartUntilTheConvoySetsOffAndNotAtAllWithoutOne) {
    {
        Game game(Track{.start = 1, .need = 1, .lesson = "A GATE CHANGES THE COUNT"});
        EXPECT_EQ(game.hud->lessonWidget()->text(), "A GATE CHANGES THE COUNT");
        game.Tap();
        EXPECT_EQ(game.hud->lessonWidget()->text(), "A GATE CHANGES THE COUNT") << "still there before the route";
        game.Draw(45.0f);
        game.Tick(30);
        ASSERT_EQ(game.State(), GameState::PLAY);
        EXPECT_EQ(game.hud->lessonWidget()->text(), "");
    }
    Game plain(Track{});
    EXPECT_EQ(plain.hud->lessonWidget()->text(), "");
}

TEST(Prompt, ComesBackAfterATapOrAMissedStrokeUntilARouteIsDrawn) {
    Game game(Track{});
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "SWIPE TO DRAW");
    // A tap: the prompt goes with the finger down and comes back once it lifts.
    game.fingers->Press(0, Vector2(0.5f * static_cast<float>(engine::Screen::width()),
                                   0.9f * static_cast<float>(engine::Screen::height())));
    game.Tick(2);
    EXPECT_EQ(game.State(), GameState::PLAY);
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "");
    game.fingers->Release(0);
    game.Tick();
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "SWIPE TO DRAW");

    // A stroke that starts beside the car draws nothing: the prompt comes back after it too.
    const Vector3 beside = game.Leader() + Vector3(6.0f, 0.0f, 0.0f);
    game.fingers->Press(0, Game::Screen(beside));
    game.Tick();
    game.fingers->Move(0, Game::Screen(beside + Vector3(0.0f, 0.0f, 8.0f)));
    game.Tick();
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "");
    game.fingers->Release(0);
    game.Tick();
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "SWIPE TO DRAW");

    // A route from the car: the prompt stays away, while driving and after.
    game.Draw(10.0f);
    game.Tick();
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "");
    game.Tick(200);
    ASSERT_EQ(game.State(), GameState::PLAY);
    EXPECT_EQ(game.hud->tapToPlayWidget()->text(), "");
}

TEST(DeadEndHint, PointsAtTheLeaderAfterASecondUntilANewStrokeBegins) {
    Game game(Track{1, 1, false});
    const TutorView& tutor = *game.root->startUpReferences().tutor;
    game.Tap();
    game.Draw(8.0f);
    // Driving the short route, and standing at its end for less than a second: no hint.
    game.Tick(20);
    EXPECT_FALSE(tutor.gameObject().activeSelf());
    game.Tick(200);
    ASSERT_EQ(game.State(), GameState::PLAY);
    ASSERT_TRUE(tutor.gameObject().activeSelf());
    EXPECT_TRUE(tutor.pointsAtLeader());
    EXPECT_EQ(tutor.hintText()->text(), "DRAW ON FROM THE CAR");
    // The hand's fingertip is near the car on the screen.
    const Vector2 car = Game::Screen(game.Leader());
    const Vector2 hint(tutor.transform().position());
    EXPECT_LT(std::abs(hint.x - car.x), 60.0f);
    EXPECT_GT(car.y, hint.y);

    // A new stroke from the car takes the hint away at once and puts the first-level line back.
    game.fingers->Press(0, Game::Screen(game.Leader()));
    game.Tick(2);
    EXPECT_FALSE(tutor.gameObject().activeSelf());
    EXPECT_FALSE(tutor.pointsAtLeader());
    EXPECT_EQ(tutor.hintText()->text(), "DRAW A ROUTE FROM THE CAR");
    game.fingers->Release(0);
    game.Tick();
}

TEST(SoundToggle, AClickSwitchesTheSoundAndIsNeverATap) {
    Game game(Track{});
    const engine::Button& toggle = *game.hud->soundToggleWidget();
    const auto* icon = toggle.gameObject().GetComponent<engine::Image>();
    const engine::SoundSwitch& sound = engine::SoundSwitch::Of(game.scene->scene());
    ASSERT_FALSE(sound.muted());
    EXPECT_EQ(icon->sprite(), "soundOn");
    const Vector2 at = toggle.gameObject().GetComponent<engine::RectTransform>()->worldRect().center();

    game.Tap(at);
    EXPECT_TRUE(sound.muted());
    EXPECT_EQ(icon->sprite(), "soundOff");
    EXPECT_EQ(game.State(), GameState::START) << "the click did not start play";
    game.Tap(at);
    EXPECT_FALSE(sound.muted());
    EXPECT_EQ(icon->sprite(), "soundOn");
    EXPECT_EQ(game.State(), GameState::START);
}

// What the heads-up display shows: every shown image and every shown non-empty text under the
// canvas, with its rectangle and whether it is an image.
struct Shown {
    const engine::GameObject* object;
    engine::Rect rect;
    bool panel;
};

void Collect(const engine::GameObject& object, std::vector<Shown>& shown) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        const auto* image = object.GetComponent<engine::Image>();
        const auto* text = object.GetComponent<engine::Text>();
        if ((image && image->color().a > 0.0f) || (text && !text->text().empty())) {
            shown.push_back({&object, rect->worldRect(), image != nullptr});
        }
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        Collect(object.transform().GetChild(i).gameObject(), shown);
    }
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x() >= outer.x() && inner.y() >= outer.y() && inner.x() + inner.width() <= outer.x() + outer.width() &&
           inner.y() + inner.height() <= outer.y() + outer.height();
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && a.y() < b.y() + b.height() &&
           b.y() < a.y() + a.height();
}

bool Descends(const engine::GameObject& child, const engine::GameObject& ancestor) {
    for (const engine::Transform* at = child.transform().parent(); at; at = at->parent()) {
        if (&at->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// Two things cover each other unless one stands on the other: a child on its parent, or anything
// lying wholly on a panel.
std::vector<std::string> Overlaps(const std::vector<Shown>& shown) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            if (!Overlap(a.rect, b.rect) || Descends(*a.object, *b.object) || Descends(*b.object, *a.object) ||
                (a.panel && Inside(b.rect, a.rect)) || (b.panel && Inside(a.rect, b.rect))) {
                continue;
            }
            found.push_back(a.object->name() + " / " + b.object->name());
        }
    }
    return found;
}

TEST(HudLayout, NothingOnTheDisplayCoversAnythingElse) {
    const struct {
        const char* what;
        Track track;
        bool play;
    } cases[] = {{"at the start", {}, false}, {"after a win", {1, 1}, true}, {"after a loss", {1, 2}, true}};
    const struct {
        const char* name;
        Vector2 size;
    } shapes[] = {{"portrait", {1080.0f, 1920.0f}}, {"landscape", {1920.0f, 1080.0f}}, {"square", {1280.0f, 1280.0f}}};
    for (const auto& shape : shapes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(shape.name) + ", " + c.what);
            Game game(c.track, shape.size);
            if (c.play) {
                game.Play();
                ASSERT_NE(game.State(), GameState::PLAY);
            }
            // The display's own widgets; the labels that follow things in the world keep clear of
            // them on their own.
            const RootEntity::ctx& widgets = game.root->startUpReferences();
            std::vector<Shown> shown;
            for (const engine::GameObject* part :
                 {&widgets.gameInfoView->gameObject(), &widgets.coinsCounterView->gameObject(),
                  &widgets.tutor->gameObject()}) {
                Collect(*part, shown);
            }
            EXPECT_EQ(Overlaps(shown), std::vector<std::string>{});
            // Everything shown lies inside the screen's safe margin.
            const engine::GameObject& canvas = widgets.canvas->gameObject();
            const engine::Rect screen = canvas.GetComponent<engine::RectTransform>()->worldRect();
            const float scale = canvas.GetComponent<engine::Canvas>()->scaleFactor();
            const float margin = 48.0f * scale - 0.5f;
            const engine::Rect safe{screen.position + Vector2(margin), screen.size - Vector2(2.0f * margin)};
            for (const Shown& s : shown) {
                EXPECT_TRUE(Inside(s.rect, safe)) << s.object->name();
            }
            // The top bar stands at the screen's own corners: the coin pill at the left margin, the
            // title in the middle, the sound toggle's top at the top margin on the right.
            const auto rectOf = [](const engine::Component& widget) {
                return widget.gameObject().GetComponent<engine::RectTransform>()->worldRect();
            };
            EXPECT_NEAR(rectOf(*widgets.coinsCounterView).x(), 48.0f * scale, 0.5f);
            EXPECT_NEAR(rectOf(*game.hud->levelnumTextWidget()).center().x, shape.size.x * 0.5f, 0.5f);
            const engine::Rect sound = rectOf(*game.hud->soundToggleWidget());
            EXPECT_NEAR(sound.y() + sound.height(), shape.size.y - 48.0f * scale, 0.5f);
            EXPECT_NEAR(sound.center().x, shape.size.x - 252.0f * scale, 0.5f);
        }
    }
}

}  // namespace
}  // namespace Pellworth
