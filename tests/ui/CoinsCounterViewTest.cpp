// SPDX-License-Identifier: MIT
#include "ui/CoinsCounterView.hpp"

#include "engine/render/AnimationPoses.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "ui/HudScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Pellworth {
namespace {

using test::Hud;

TEST(Hud, TheCoinCounterShowsTheAmountAndNudgesItsBackgroundForOneFrame) {
    Hud h;
    h.Boot(R"({"level":0,"levelCounter":3,"coins":40})");
    const CoinsCounterView& counter = *h.root->startUpReferences().coinsCounterView;
    EXPECT_EQ(counter.text()->text(), "40");
    const int inset = counter.background()->padding().left;

    h.root->coins()->SetValue(50);
    h.root->coins()->SetValue(60);
    EXPECT_EQ(counter.text()->text(), "60");
    // The nudge is one unit for each change, whatever its size: 40 to 50 to 60 within one frame
    // adds 2, and a single tick takes both back.
    EXPECT_EQ(counter.background()->padding().left, inset + 2) << "each change nudges the inset";
    h.game.scene().Tick();
    EXPECT_EQ(counter.background()->padding().left, inset) << "and takes it back at the end of the frame";
}

TEST(Hud, ACoinTakenBumpsTheAmountAndASpentOneDoesNot) {
    Hud h;
    h.Boot(R"({"level":0,"levelCounter":3,"coins":40})");
    const CoinsCounterView& counter = *h.root->startUpReferences().coinsCounterView;
    const float size = counter.text()->fontSize();
    EXPECT_FALSE(counter.bumping()) << "the amount at the start only shows";
    struct Case {
        int amount;
        bool bumps;
    };
    // The amounts are new totals on the same counter, so the order matters: 40 to 50 is a gain and
    // 50 to 20 is a spend.
    for (const Case c : {Case{50, true}, Case{20, false}}) {
        SCOPED_TRACE(c.amount);
        h.root->coins()->SetValue(c.amount);
        // Checked before any tick, so the bump has to begin inside SetValue.
        EXPECT_EQ(counter.bumping(), c.bumps);
        const float start = engine::Time::time();
        float peak = 0.0f;
        while (engine::Time::time() - start < engine::AnimationPoses::kBumpSeconds) {
            h.game.scene().Tick();
            peak = std::max(peak, counter.text()->fontSize());
        }
        // One check serves both cases: a gain must pass 1.2 times the resting size, and a spend
        // must never do so.
        EXPECT_EQ(peak > size * 1.2f, c.bumps);
        EXPECT_FLOAT_EQ(counter.text()->fontSize(), size);
    }
}

}  // namespace
}  // namespace Pellworth
