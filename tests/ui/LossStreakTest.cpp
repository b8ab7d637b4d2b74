// SPDX-License-Identifier: MIT
#include "ui/LossStreak.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Pellworth {
namespace {

// A run as the route hint sees it: "s3" shows the level at index 3, "l" a loss, "w" a win.
bool OffersHelpAfter(const std::string& run) {
    LossStreak streak;
    for (std::size_t i = 0; i < run.size(); ++i) {
        switch (run[i]) {
            case 's':
                streak.LevelShown(run[++i] - '0');
                break;
            case 'l':
                streak.Lost();
                break;
            case 'w':
                streak.Won();
                break;
            default:
                ADD_FAILURE() << "unknown step " << run[i];
        }
    }
    return streak.offersHelp();
}

TEST(LossStreak, HelpsOnlyAfterThreeLossesInARowOnOneLevel) {
    const struct {
        const char* run;
        bool help;
    } cases[] = {
        {"s0", false},
        {"s0ls0ls0", false},        // two losses
        {"s0ls0ls0ls0", true},      // the third loss in a row
        {"s0ls0ls0ls0ls0", true},   // and it stays while the player keeps losing
        {"s0ls0lws0ls0", false},    // a win between starts again
        {"s0ls0ls1ls1", false},     // another level starts again
        {"s0ls0ls0ls1", false},     // going on to another level after the help
        {"s2ls2ls2ls2ws3", false},  // a win and the next level
        {"s4ls4ls4ls4lls4", true},  // more losses than needed
        {"s0ls0ls1ls0", false},     // back on the first level counts from nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        EXPECT_EQ(OffersHelpAfter(c.run), c.help);
    }
}

}  // namespace
}  // namespace Pellworth
