// SPDX-License-Identifier: MIT
#include "run/LaunchCommandLine.hpp"

#include "run/GameApp.hpp"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <limits>
#include <ostream>
#include <regex>
#include <string_view>
#include <vector>

namespace Pellworth {

namespace {

// The window's keys, from the loop that handles them; a player who asks for help wants these most.
constexpr const char* kKeys = R"(Keys in the window:
  Space, Enter     what a tap does: start, next level, try again
  Esc              leave a screen; on the level, pause (its QUIT button ends the game)
  F11, Alt+Enter   switch between full screen and a window
  M                sound off and on
  P                pause and go on
Draw the route with the mouse, a finger on a touch screen, or a game controller (the stick moves
the pointer, A draws and presses, B is Esc, Start is P).)";

// "540x960" to a size; anything else is refused by the validator below.
std::optional<LaunchOptions::Size> ParseSize(const std::string& text) {
    // The whole text has to match, so "540x960px" is refused. At most five digits a side keeps
    // std::stoi within range, and the limits below do the real bounding. Being static, the pattern
    // is built once.
    static const std::regex pattern(R"(([0-9]{2,5})[xX]([0-9]{2,5}))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return std::nullopt;
    }
    const int width = std::stoi(match[1].str());
    const int height = std::stoi(match[2].str());
    // The pattern alone lets through sizes such as 99x500, which is turned down here because 99 is
    // below 160.
    if (width < 160 || height < 160 || width > 16384 || height > 16384) {
        return std::nullopt;
    }
    return LaunchOptions::Size{width, height};
}

// A whole number of frames, 0 to the largest int; the run counts frames in an int.
std::optional<int> ParseFrames(const std::string& text) {
    // Ten digits at most means std::stoll can't overflow. 9999999999 passes the pattern, fits a
    // long long and is then refused by the int limit below. A sign or a space never matches.
    static const std::regex pattern(R"([0-9]{1,10})");
    if (!std::regex_match(text, pattern)) {
        return std::nullopt;
    }
    const long long frames = std::stoll(text);
    if (frames > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(frames);
}

// An empty file or folder name is a mistake (an unset shell variable, say), not a request for none.
const CLI::Validator& NotEmpty() {
    // In CLI11 an empty result from a validator means the text is accepted, and anything else is
    // the error shown. The object is static because callers get a reference to it.
    static const CLI::Validator validator(
        [](std::string& text) {
            return text.empty() ? std::string("expected a name, not an empty text") : std::string();
        },
        "NAME");
    return validator;
}

// The options as the command line fills them in; CLI11 binds each option to one of these fields.
struct Form {
    CLI::App cli{"Convoy: draw a route with your finger and bring exactly the right number of cars to the finish."};
    // Flags that need no conversion, such as --mute and --solve, write straight into this. The
    // text fields below are converted later by Options.
    LaunchOptions options;
    std::string contentFolder;
    std::string dataFolder;
    std::string script;
    std::string trace;
    std::string size;
    std::string screenshot;
    std::string frames;
    std::string solveLevel;
    bool headless = false;
    bool fullscreen = false;
    bool windowed = false;
    bool verbose = false;
    // The options that take no value, each refused when given one.
    std::vector<const CLI::Option*> flags;

    // CLI11 keeps references to the fields bound here, so the form has to stay where it was built
    // until parsing is done and Options has read it.
    explicit Form(const LaunchCommandLine::Defaults& defaults) {
        options.version = defaults.version;
        // Set before parsing, so the build's folder remains when --content is absent and help can
        // be made without any arguments.
        contentFolder = defaults.contentFolder.string();
        cli.name("convoy");  // --help names the program as the player types it, however it was started
        cli.set_version_flag("--version", "convoy " + defaults.version);
        cli.footer(kKeys);

        cli.add_flag("--headless", headless, "Run the game without a window (for scripts, tests and servers)");
        // Taken as text rather than a number so that ParseFrames alone decides what is valid, both
        // in this check and later in Options.
        cli.add_option("--frames", frames,
                       "Number of frames to run, then quit (headless default 1; a window runs until closed)")
            ->check(CLI::Validator(
                [](std::string& text) {
                    return ParseFrames(text)
                               ? std::string()
                               : "expected a whole number of frames from 0 to 2147483647, not '" + text + "'";
                },
                "N"));
        cli.add_option("--content", contentFolder, "Read the game's content from this folder")
            ->check(CLI::ExistingDirectory);
        cli.add_option("--data-dir", dataFolder, "Keep saved progress, logs and settings in this folder")
            ->check(NotEmpty());
        cli.add_option("--script", script, "Feed the game the scripted input of this JSON file, then quit")
            ->check(CLI::ExistingFile);
        cli.add_option("--trace", trace,
                       "Write what happens to this file as JSON Lines, in a window as well as in a headless run")
            ->check(NotEmpty());
        cli.add_option("--size", size, "Open the window at this size in points, for example 540x960")
            ->check(CLI::Validator(
                [](std::string& text) {
                    return ParseSize(text) ? std::string() : "expected WxH, each from 160 to 16384";
                },
                "WxH"));
        // The option is kept so that --windowed can exclude it. Giving both is refused during
        // parsing, and Options relies on that.
        auto* fullscreenFlag = cli.add_flag("--fullscreen", fullscreen, "Play full screen (F11 or Alt+Enter switches)");
        cli.add_flag("--windowed", windowed, "Play in a window even if full screen was chosen before")
            ->excludes(fullscreenFlag);
        cli.add_flag("--mute", options.muted, "Start with the sound off (M switches it)");
        cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to this file (use with --frames N)")
            ->check(NotEmpty());
        cli.add_flag("--verbose", verbose,
                     "Show every log line on the terminal, not only warnings and errors (the log file has them all)");

        auto* solveFlag = cli.add_flag(
            "--solve", options.solve, "Play each level's candidate routes headless and print what wins, as JSON Lines");
        cli.add_option("--level", solveLevel, "With --solve: only this level, counted from 0")
            ->needs(solveFlag)
            ->check(CLI::Validator(
                [](std::string& text) {
                    // Shares the rule for frame counts, since both are whole numbers from 0 that
                    // must fit an int. Whether the level exists is not checked here.
                    return ParseFrames(text) ? std::string()
                                             : "expected a level number of 0 or more, not '" + text + "'";
                },
                "N"));
        cli.add_flag("--write-hints", options.writeHints,
                     "With --solve: write each winnable level's route into its file as the level's hint route")
            ->needs(solveFlag);
        // The options are looked up by name, so this has to come after all four have been added.
        for (const char* windowOnly : {"--script", "--trace", "--screenshot", "--frames"}) {
            solveFlag->excludes(windowOnly);
        }
        // --help and --version among them.
        for (const CLI::Option* option : cli.get_options()) {
            // An option that expects no values is a flag. Collecting them last picks up every flag
            // defined above, so a new one is covered if it is added before this loop.
            if (option->get_expected_max() == 0) {
                flags.push_back(option);
            }
        }
    }

    // CLI11 reads "--mute=no" as the flag turned off and "--mute=yes" as it given; either is a
    // typing slip the player should hear about rather than have guessed at.
    std::optional<std::string> FlagGivenAValue(const int argc, const char* const* argv) const {
        // Starts at 1 to pass over the program's name. This reads the raw arguments because, once
        // parsed, a flag's value can no longer be told from a plain flag.
        for (int index = 1; index < argc; ++index) {
            const std::string_view argument = argv[index];
            // A bare "--" ends the options, so what follows is not a flag even if it looks like
            // one.
            if (argument == "--") {
                break;
            }
            const auto equals = argument.find('=');
            if (!argument.starts_with("--") || equals == std::string_view::npos) {
                continue;
            }
            // For "--mute=no" the equals sign is at index 6, so four characters are taken from
            // index 2, giving "mute". Options that do take a value, as in "--size=540x960", are
            // not in flags and pass.
            const std::string name(argument.substr(2, equals - 2));
            for (const CLI::Option* flag : flags) {
                if (flag->check_lname(name)) {
                    return fmt::format("--{} takes no value (given '{}')", name, argument);
                }
            }
        }
        return std::nullopt;
    }

    // The parsed texts as the options a run takes.
    LaunchOptions Options() const {
        // Works on a copy, so the form itself stays unchanged. Call it only after a successful
        // parse, because the conversions below count on the validators having accepted the texts.
        LaunchOptions result = options;
        result.contentFolder = contentFolder;
        // Recorded apart from the number, so that an explicit --frames can be told from a default.
        result.framesGiven = cli.count("--frames") > 0;
        if (result.framesGiven) {
            // The result can be dereferenced without a test because the validator has already run
            // ParseFrames on this same text.
            result.frames = *ParseFrames(frames);
        }
        // An empty text can only mean that the option was left out, since NotEmpty refuses one
        // that was given. The same holds for trace and screenshot.
        if (!dataFolder.empty()) {
            result.dataFolder = dataFolder;
        }
        if (!script.empty()) {
            result.script = script;
        }
        if (!trace.empty()) {
            result.trace = trace;
        }
        if (!size.empty()) {
            result.windowSize = ParseSize(size);
        }
        // When neither flag is given the field keeps its initial value. The two exclude each
        // other, so fullscreen alone tells which it was: --windowed arrives here as false.
        if (fullscreen || windowed) {
            result.fullscreen = fullscreen;
        }
        if (!screenshot.empty()) {
            result.screenshot = screenshot;
        }
        // Solving always runs without a window, whether or not --headless was given.
        result.headless = headless || result.solve;
        if (!solveLevel.empty()) {
            result.solveLevel = *ParseFrames(solveLevel);
        }
        if (verbose) {
            result.consoleLevel = engine::LogLevel::Debug;
        }
        return result;
    }
};

}  // namespace

LaunchCommandLine::Parsed LaunchCommandLine::Parse(const int argc, const char* const* argv, const Defaults& defaults,
                                                   std::ostream& out, std::ostream& err) {
    Form form(defaults);
    // Comes before the parser, which would accept "--mute=no" and leave nothing to report.
    if (const auto refusal = form.FlagGivenAValue(argc, argv)) {
        err << "convoy: " << *refusal << '\n';
        return Parsed{.options = std::nullopt, .exitCode = GameApp::kExitBadInput};
    }
    try {
        // CLI11 also throws for --help and --version, so the catch below handles ordinary endings
        // as well as mistakes.
        form.cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Prints the help or version to out, or the error to err, and returns 0 for the first two.
        // Every other CLI11 code becomes the game's single code for bad input.
        const int code = form.cli.exit(error, out, err);
        return Parsed{.options = std::nullopt, .exitCode = code == 0 ? 0 : GameApp::kExitBadInput};
    }
    LaunchOptions options = form.Options();
    // Tests the flag itself rather than options.headless, which --solve sets as well. CLI11 isn't
    // told of this conflict, so it is checked after parsing.
    if (form.headless && (options.screenshot || options.windowSize || options.fullscreen)) {
        err << "convoy: --screenshot, --size, --fullscreen and --windowed need a window; leave out --headless.\n";
        return Parsed{.options = std::nullopt, .exitCode = GameApp::kExitBadInput};
    }
    return Parsed{.options = std::move(options), .exitCode = GameApp::kExitSuccess};
}

// Builds a form without parsing anything. The name, footer and options are all set in its
// constructor, so the text comes from the same definitions the parser uses.
std::string LaunchCommandLine::Help(const Defaults& defaults) { return Form(defaults).cli.help(); }

std::string LaunchCommandLine::StartLine(const LaunchOptions& options, const engine::Paths& paths) {
    // The folders come from the caller's paths except for content, which is the one chosen on the
    // command line or the build's default.
    return fmt::format("convoy {} starting; content {}, data {}, state {}, config {}, log {}", options.version,
                       options.contentFolder.string(), paths.data.string(), paths.state.string(), paths.config.string(),
                       paths.LogFile().string());
}

}  // namespace Pellworth
