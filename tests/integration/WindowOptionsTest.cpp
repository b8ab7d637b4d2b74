// The window's command line, checked where no window is needed: refusals and the missing display.

#include "../engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::test::TempFolder;

struct ConvoyRun {
    int exitCode = -1;
    std::string err;
};

ConvoyRun Convoy(const std::string& environment, const std::vector<std::string>& arguments) {
    const TempFolder capture;
    std::string command = "env " + environment + " '" + std::string(CONVOY_BINARY) + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " >/dev/null 2>'" + (capture / "err").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    ConvoyRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = TempFolder::ReadFile(capture / "err");
    return run;
}

TEST(WindowOptions, WithoutADisplayTheGameSaysSoInOneLineAndNamesHeadless) {
    const TempFolder data;
    const ConvoyRun run =
        Convoy("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", {"--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line:\n" << run.err;
}

TEST(WindowOptions, OptionsThatMakeNoSenseAreRefused) {
    const TempFolder data;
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
        const ConvoyRun run = Convoy("-u DISPLAY -u WAYLAND_DISPLAY", full);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(run.err.empty()) << "the reason is printed";
    }
}

}  // namespace
