// SPDX-License-Identifier: MIT
#include "ui/TutorEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "ui/HudScene.hpp"
#include "ui/TutorView.hpp"

#include <gtest/gtest.h>

namespace Pellworth {
namespace {

using test::Hud;

// Boots the HUD from saved progress and checks when the tutor hint is up, then that one tap takes
// it away for good while also starting play.
TEST(Hud, TheHintShowsOnlyToAFirstTimePlayer) {
    struct Case {
        const char* saved;
        bool shown;
    };
    // The rows differ only in levelCounter: 0 and the negative -5 show the hint, 1 does not.
    const Case cases[] = {
        {R"({"level":0,"levelCounter":0,"coins":0})", true},
        {R"({"level":0,"levelCounter":1,"coins":0})", false},
        {R"({"level":0,"levelCounter":-5,"coins":0})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Hud run;
        run.Boot(c.saved);
        EXPECT_EQ(run.TutorShown(), c.shown);
    }
}

TEST(Hud, TheFirstTapHidesTheHintForGood) {
    Hud h;
    h.Boot();
    ASSERT_TRUE(h.TutorShown());
    h.Tap();
    EXPECT_FALSE(h.TutorShown());
    EXPECT_EQ(h.root->gameStateProperty()->Value(), GameState::PLAY) << "the same tap also starts play";
    const TutorView& tutor = *h.root->startUpReferences().tutor;
    EXPECT_FLOAT_EQ(tutor.remainingTime(), 30.0f);
    h.Tap();
    // Sixty further frames after a second tap would expose a hint that comes back late.
    for (int frame = 0; frame < 60; ++frame) {
        h.game.scene().Tick();
    }
    EXPECT_FALSE(h.TutorShown());
}

}  // namespace
}  // namespace Pellworth
