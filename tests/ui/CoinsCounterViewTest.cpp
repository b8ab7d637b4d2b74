#include "ui/CoinsCounterView.hpp"

#include "engine/scene/Scene.hpp"
#include "ui/HudScene.hpp"

#include <gtest/gtest.h>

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
    EXPECT_EQ(counter.background()->padding().left, inset + 2) << "each change nudges the inset";
    h.game.scene().Tick();
    EXPECT_EQ(counter.background()->padding().left, inset) << "and takes it back at the end of the frame";
}

}  // namespace
}  // namespace Pellworth
