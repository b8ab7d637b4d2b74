// SPDX-License-Identifier: MIT
// The window's command line, checked where no window is needed: refusals and the missing display.

#include "engine/platform/TempFolder.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::test::TempFolder;
using Pellworth::test::GameProcess;

// The game without a display (and, when asked, without SDL's video driver either).
GameProcess::Result Convoy(const std::vector<std::string>& arguments, bool noVideoDriver = false) {
    GameProcess game;
    game.Unset("DISPLAY").Unset("WAYLAND_DISPLAY");
    // SDL_VIDEODRIVER can name a driver that needs no display, such as dummy. Left set, it could
    // let the game start without a screen.
    if (noVideoDriver) {
        game.Unset("SDL_VIDEODRIVER");
    }
    return game.Run(arguments);
}

TEST(WindowOptions, WithoutADisplayTheGameSaysSoInOneLineAndNamesHeadless) {
    const TempFolder data;
    const GameProcess::Result run = Convoy({"--data-dir", data.path().string()}, true);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    // The first newline must also be the last character. On empty text both sides would be npos
    // and match, which is why the check for --headless above has to be an ASSERT.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line:\n" << run.err;
}

TEST(WindowOptions, OptionsThatMakeNoSenseAreRefused) {
    const TempFolder data;
    // The first two pair --headless with an option about the window's picture or size, and the
    // third contradicts itself. Of the sizes, 540 lacks a height, 540x960x2 has a part too many,
    // and 10x10 is well formed but still refused.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--screenshot", (data / "shot.png").string()},
        {"--headless", "--size", "540x960"},
        {"--fullscreen", "--windowed"},
        {"--size", "540"},
        {"--size", "10x10"},
        {"--size", "540x960x2"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const auto& argument : arguments) {
            shown += argument + " ";
        }
        SCOPED_TRACE(shown);
        std::vector<std::string> full = {"--data-dir", data.path().string()};
        full.insert(full.end(), arguments.begin(), arguments.end());
        const GameProcess::Result run = Convoy(full);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(run.err.empty()) << "the reason is printed";
    }
}

// Each refusal is one line that names the option and what it takes, whatever the bad value.
TEST(WindowOptions, BadValuesAreRefusedNamingTheOptionAndItsRange) {
    const TempFolder data;
    // 2147483647 is the largest 32-bit int, so 99999999999 is a whole number that does not fit,
    // while 2.5 fits but is not whole. For the empty texts the message is just the option's name,
    // so both searches below look for the same thing.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--frames", "-1"}, "from 0 to 2147483647"},  {{"--frames", "abc"}, "from 0 to 2147483647"},
        {{"--frames", ""}, "from 0 to 2147483647"},    {{"--frames", "99999999999"}, "from 0 to 2147483647"},
        {{"--frames", "2.5"}, "from 0 to 2147483647"}, {{"--trace", ""}, "--trace"},
        {{"--screenshot", ""}, "--screenshot"},        {{"--data-dir", ""}, "--data-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " '" + c.arguments[1] + "'");
        std::vector<std::string> full = {"--headless"};
        // When --data-dir is itself the option under test it is not given a good value first, so
        // the empty one stands alone on the command line.
        if (c.arguments[0] != "--data-dir") {
            full.insert(full.end(), {"--data-dir", data.path().string()});
        }
        full.insert(full.end(), c.arguments.begin(), c.arguments.end());
        const GameProcess::Result run = Convoy(full);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.arguments[0]), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A limit printed as a floating-point number would read like 2.14748e+09.
        EXPECT_EQ(run.err.find("e+"), std::string::npos) << "no float limits:\n" << run.err;
    }
}

TEST(WindowOptions, ATraceThatCannotBeWrittenEndsTheRunWithOneMessage) {
    const TempFolder data;
    // On Linux /dev/full opens normally and then fails writes as if the disk were full, so the
    // error comes from writing the trace and not from opening it.
    const GameProcess::Result run =
        Convoy({"--headless", "--frames", "3", "--data-dir", data.path().string(), "--trace", "/dev/full"});
    EXPECT_NE(run.exitCode, 0);
    const auto message = run.err.find("convoy: cannot write the trace file /dev/full");
    ASSERT_NE(message, std::string::npos) << run.err;
    // The search starts one character past the first message, so it finds a second one but not the
    // first again.
    EXPECT_EQ(run.err.find("convoy: ", message + 1), std::string::npos) << "one message:\n" << run.err;
}

}  // namespace
