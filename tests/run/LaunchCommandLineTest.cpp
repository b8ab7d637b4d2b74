/*
 * Runs the command line parser on argument lists and looks at its results: the options, the exit
 * code and the text on the two streams. Parse collects these for the tests, and TerminalAfter
 * carries the parsed level on to the real log to see what it lets through. Options are present
 * only when a run is to start; help and refusals leave them empty and differ in exit code and
 * stream.
 */
#include "run/LaunchCommandLine.hpp"

#include "app/GameApp.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

const LaunchCommandLine::Defaults kDefaults{.version = "9.8.7", .contentFolder = CONVOY_SOURCE_CONTENT_DIR};

struct CommandLineRun {
    LaunchCommandLine::Parsed parsed;
    std::string out;
    std::string err;
};

CommandLineRun Parse(const std::vector<std::string>& arguments) {
    // The first entry stands for the program name, so {"--help"} is passed with a count of 2. The
    // pointers borrow from `arguments`, which outlives the call.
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
    // The level belongs to the whole process, so it is put back afterwards; otherwise a case with
    // --verbose would leave info lines on for the tests after it.
    const engine::LogLevel before = engine::Log::ConsoleLevel();
    engine::Log::SetConsoleLevel(options.consoleLevel);
    ::testing::internal::CaptureStderr();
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
        // Fatal, because the options are dereferenced next.
        ASSERT_TRUE(run.parsed.options) << run.err;
        const std::string terminal = TerminalAfter(*run.parsed.options, "Current position is fixed");
        EXPECT_EQ(terminal.find("Current position is fixed") != std::string::npos, c.infoOnTerminal) << terminal;
        // Warnings always reach the terminal: they are what a player should see.
        EXPECT_LE(run.parsed.options->consoleLevel, engine::LogLevel::Warning);
    }
}

TEST(LaunchCommandLine, HelpListsTheWindowKeysVerboseAndTheTraceInBothModes) {
    const CommandLineRun run = Parse({"--help"});
    EXPECT_FALSE(run.parsed.options);
    EXPECT_EQ(run.parsed.exitCode, GameApp::kExitSuccess);
    // The same text is fetched directly too, so the checks below cover both what --help prints and
    // what Help returns.
    const std::string help = LaunchCommandLine::Help(kDefaults);
    EXPECT_NE(help.find("Usage: convoy"), std::string::npos) << help;
    for (const char* text : {
             "Esc              quit",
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

TEST(LaunchCommandLine, RefusalsGoToTheErrorStreamAndStartNothing) {
    // A value on a switch, a size without a window, a negative count and an unknown name: each has
    // to be caught while parsing.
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

}  // namespace
}  // namespace Pellworth
