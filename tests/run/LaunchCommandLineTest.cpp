// SPDX-License-Identifier: MIT
#include "run/LaunchCommandLine.hpp"

#include "engine/core/Log.hpp"
#include "run/GameApp.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

// Runs argument lists through LaunchCommandLine::Parse and checks what comes back: the options, or
// an exit code when there is nothing to start, and the text written to the two streams. The Parse
// helper gathers these in a CommandLineRun, which the tests then read. TerminalAfter goes one step
// further and applies the parsed console level to the real log, a setting shared by the whole
// process, which it puts back afterwards. These defaults are shared so that the help printed by a
// run and the help asked for directly describe the same program.
const LaunchCommandLine::Defaults kDefaults{.version = "9.8.7", .contentFolder = CONVOY_SOURCE_CONTENT_DIR};

// The outcome of one command line. When parsed.options is empty no game is to be started, and
// parsed.exitCode says how the program should end.
struct CommandLineRun {
    LaunchCommandLine::Parsed parsed;
    std::string out;
    std::string err;
};

// Builds argv as a program would receive it, with the program's name first, so {"--help"} is
// passed with a count of 2. The pointers refer to the caller's strings, which outlive the call.
CommandLineRun Parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"convoy"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    auto parsed = LaunchCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), kDefaults, out, err);
    return CommandLineRun{std::move(parsed), out.str(), err.str()};
}

// What reaches the terminal once the run has set the level its command line asked for.
std::string TerminalAfter(const LaunchOptions& options, const std::string& text) {
    // The level is global to the process; without restoring it, tests that run later would log at
    // the level left here.
    const engine::LogLevel before = engine::Log::ConsoleLevel();
    engine::Log::SetConsoleLevel(options.consoleLevel);
    ::testing::internal::CaptureStderr();
    // The line is logged between the start and the end of the capture, so only what the console
    // level lets through is returned.
    engine::Log::Info(text);
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    engine::Log::SetConsoleLevel(before);
    return terminal;
}

TEST(LaunchCommandLine, InfoLinesReachTheTerminalOnlyWithVerbose) {
    const struct {
        std::vector<std::string> arguments;
        bool infoOnTerminal;
    } cases[] = {
        {{}, false},
        {{"--headless", "--frames", "3"}, false},
        {{"--verbose"}, true},
        {{"--headless", "--verbose"}, true},
    };
    for (const auto& c : cases) {
        const CommandLineRun run = Parse(c.arguments);
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // Stops the test if the arguments were refused, because the options are dereferenced next.
        ASSERT_TRUE(run.parsed.options) << run.err;
        const std::string terminal = TerminalAfter(*run.parsed.options, "Current position is fixed");
        // Compares presence with expectation, so a line that shows without --verbose fails just as
        // one that is missing with it.
        EXPECT_EQ(terminal.find("Current position is fixed") != std::string::npos, c.infoOnTerminal) << terminal;
        // Warnings always reach the terminal: they are what a player should see.
        EXPECT_LE(run.parsed.options->consoleLevel, engine::LogLevel::Warning);
    }
}

TEST(LaunchCommandLine, HelpListsTheWindowKeysVerboseAndTheTraceInBothModes) {
    const CommandLineRun run = Parse({"--help"});
    // Asking for help starts no game, yet it is no error: options are empty and the exit code is
    // the one for success.
    EXPECT_FALSE(run.parsed.options);
    EXPECT_EQ(run.parsed.exitCode, GameApp::kExitSuccess);
    // The same phrases are looked for in the printed output and in the text Help returns, so the
    // two cannot drift apart on them.
    const std::string help = LaunchCommandLine::Help(kDefaults);
    EXPECT_NE(help.find("Usage: convoy"), std::string::npos) << help;
    for (const char* text : {
             "Space, Enter     what a tap does",
             "Esc              leave a screen; on the level, pause",
             "F11, Alt+Enter   switch between full screen and a window",
             "M                sound off and on",
             "P                pause and go on",
             "--verbose",
             "--trace",
             "in a window as well as in a headless run",
         }) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text << " in\n" << run.out;
        EXPECT_NE(help.find(text), std::string::npos) << text << " in\n" << help;
    }
}

// The cases cover a flag with a value, --headless together with --size, a negative count and an
// unknown option. Standard output has to stay empty, so that a refusal is never mistaken for
// output.
TEST(LaunchCommandLine, RefusalsGoToTheErrorStreamAndStartNothing) {
    const std::vector<std::string> cases[] = {
        {"--verbose=loud"},
        {"--headless", "--size", "540x960"},
        {"--frames", "-1"},
        {"--no-such-option"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const CommandLineRun run = Parse(arguments);
        EXPECT_FALSE(run.parsed.options);
        EXPECT_EQ(run.parsed.exitCode, GameApp::kExitBadInput);
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// The error text is compared whole, so a refusal is exactly one line with its newline and no usage
// text after it. An equals sign with nothing behind it, as in --mute=, still counts as giving a
// value.
TEST(LaunchCommandLine, AFlagGivenAValueIsRefusedByName) {
    const struct {
        std::vector<std::string> arguments;
        std::string refusal;
    } cases[] = {
        {{"--mute=yes"}, "convoy: --mute takes no value (given '--mute=yes')\n"},
        // A value that reads as the flag's own state is refused too: the player meant something by it.
        {{"--mute=true"}, "convoy: --mute takes no value (given '--mute=true')\n"},
        {{"--mute="}, "convoy: --mute takes no value (given '--mute=')\n"},
        {{"--verbose=1"}, "convoy: --verbose takes no value (given '--verbose=1')\n"},
        {{"--headless=true"}, "convoy: --headless takes no value (given '--headless=true')\n"},
        {{"--windowed=no"}, "convoy: --windowed takes no value (given '--windowed=no')\n"},
        {{"--fullscreen=0"}, "convoy: --fullscreen takes no value (given '--fullscreen=0')\n"},
        {{"--solve=no"}, "convoy: --solve takes no value (given '--solve=no')\n"},
        {{"--solve", "--write-hints=1"}, "convoy: --write-hints takes no value (given '--write-hints=1')\n"},
        {{"--help=x"}, "convoy: --help takes no value (given '--help=x')\n"},
        {{"--version=x"}, "convoy: --version takes no value (given '--version=x')\n"},
        // Among other, well-formed options it is still the one named.
        {{"--headless", "--frames", "3", "--mute=off"}, "convoy: --mute takes no value (given '--mute=off')\n"},
    };
    // The arguments are put in the trace because the table's rows have no names of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLineRun run = Parse(c.arguments);
        EXPECT_FALSE(run.parsed.options);
        EXPECT_EQ(run.parsed.exitCode, GameApp::kExitBadInput);
        EXPECT_EQ(run.err, c.refusal);
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// Only the first equals sign separates name from value: --data-dir=/tmp/a=b has to give /tmp/a=b,
// not /tmp/a. The plain --mute at the end shows that a flag is still accepted next to such
// options.
TEST(LaunchCommandLine, OptionsThatTakeAValueStillTakeItAfterAnEqualsSign) {
    const CommandLineRun run = Parse({"--headless", "--frames=4", "--data-dir=/tmp/a=b", "--mute"});
    ASSERT_TRUE(run.parsed.options) << run.err;
    EXPECT_EQ(run.parsed.options->frames, 4);
    EXPECT_EQ(run.parsed.options->dataFolder, std::filesystem::path("/tmp/a=b"));
    EXPECT_TRUE(run.parsed.options->muted);
}

}  // namespace
}  // namespace Pellworth
