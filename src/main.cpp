// Convoy: draw a route, drive the convoy through the gates, arrive with exactly the cars asked for.

#include "app/GameApp.hpp"
#include "run/LaunchOptions.hpp"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <regex>
#include <string>

namespace {

// "540x960" to a size; anything else is refused by the validator below.
std::optional<Pellworth::LaunchOptions::Size> ParseSize(const std::string& text) {
    static const std::regex pattern(R"(([0-9]{2,5})[xX]([0-9]{2,5}))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return std::nullopt;
    }
    const int width = std::stoi(match[1].str());
    const int height = std::stoi(match[2].str());
    if (width < 160 || height < 160 || width > 16384 || height > 16384) {
        return std::nullopt;
    }
    return Pellworth::LaunchOptions::Size{width, height};
}

// A whole number of frames, 0 to the largest int; the run counts frames in an int.
std::optional<int> ParseFrames(const std::string& text) {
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
const CLI::Validator kNotEmpty(
    [](std::string& text) { return text.empty() ? std::string("expected a name, not an empty text") : std::string(); },
    "NAME");

// An installed game reads the content installed beside it (bin/../share/convoy/content); a
// build run from its build folder reads the source tree's.
std::filesystem::path DefaultContentFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = executable.parent_path().parent_path() / CONVOY_INSTALLED_CONTENT_DIR;
        if (std::filesystem::is_regular_file(installed / "catalogue.json", error)) {
            return installed;
        }
    }
    return CONVOY_DEFAULT_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Convoy: draw a route with your finger and bring exactly the right number of cars to the finish."};
    cli.set_version_flag("--version", std::string("convoy ") + CONVOY_VERSION);

    Pellworth::LaunchOptions options;
    options.contentFolder = DefaultContentFolder();
    std::string contentFolder = options.contentFolder.string();
    std::string dataFolder;
    std::string script;
    std::string trace;
    std::string size;
    std::string screenshot;
    bool headless = false;
    bool fullscreen = false;
    bool windowed = false;
    std::string solveLevel;

    cli.add_flag("--headless", headless, "Run the game without a window (for scripts, tests and servers)");
    std::string frames;
    cli.add_option("--frames", frames,
                   "Number of frames to run, then quit (headless default 1; a window runs until closed)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseFrames(text) ? std::string()
                                         : "expected a whole number of frames from 0 to 2147483647, not '" + text + "'";
            },
            "N"));
    cli.add_option("--content", contentFolder, "Read the game's content from this folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", dataFolder, "Keep saved progress, logs and settings in this folder")->check(kNotEmpty);
    cli.add_option("--script", script, "Feed the game the scripted input of this JSON file, then quit")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", trace, "Write what happens in a headless run to this file as JSON Lines")
        ->check(kNotEmpty);
    cli.add_option("--size", size, "Open the window at this size in points, for example 540x960")
        ->check(CLI::Validator(
            [](std::string& text) { return ParseSize(text) ? std::string() : "expected WxH, each from 160 to 16384"; },
            "WxH"));
    auto* fullscreenFlag = cli.add_flag("--fullscreen", fullscreen, "Play full screen (F11 or Alt+Enter switches)");
    cli.add_flag("--windowed", windowed, "Play in a window even if full screen was chosen before")
        ->excludes(fullscreenFlag);
    cli.add_flag("--mute", options.muted, "Start with the sound off (M switches it)");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to this file (use with --frames N)")
        ->check(kNotEmpty);

    auto* solveFlag = cli.add_flag("--solve", options.solve,
                                   "Play each level's candidate routes headless and print what wins, as JSON Lines");
    cli.add_option("--level", solveLevel, "With --solve: only this level, counted from 0")
        ->needs(solveFlag)
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseFrames(text) ? std::string() : "expected a level number of 0 or more, not '" + text + "'";
            },
            "N"));
    cli.add_flag("--write-hints", options.writeHints,
                 "With --solve: write each winnable level's route into its file as the level's hint route")
        ->needs(solveFlag);
    for (const char* windowOnly : {"--script", "--trace", "--screenshot", "--frames"}) {
        solveFlag->excludes(windowOnly);
    }

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = cli.exit(error);
        return code == 0 ? 0 : Pellworth::GameApp::kExitBadInput;
    }

    options.contentFolder = contentFolder;
    options.framesGiven = cli.count("--frames") > 0;
    if (options.framesGiven) {
        options.frames = *ParseFrames(frames);
    }
    if (!dataFolder.empty()) {
        options.dataFolder = dataFolder;
    }
    if (!script.empty()) {
        options.script = script;
    }
    if (!trace.empty()) {
        options.trace = trace;
    }
    if (!size.empty()) {
        options.windowSize = ParseSize(size);
    }
    if (fullscreen || windowed) {
        options.fullscreen = fullscreen;
    }
    if (!screenshot.empty()) {
        options.screenshot = screenshot;
    }
    options.headless = headless || options.solve;
    if (!solveLevel.empty()) {
        options.solveLevel = *ParseFrames(solveLevel);
    }
    if (headless && (options.screenshot || options.windowSize || options.fullscreen)) {
        std::cerr << "convoy: --screenshot, --size, --fullscreen and --windowed need a window; leave out --headless.\n";
        return Pellworth::GameApp::kExitBadInput;
    }
    return Pellworth::GameApp(options, [](const char* name) { return std::getenv(name); }).Run();
}
