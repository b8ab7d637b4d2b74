// Convoy: draw a route, drive the convoy through the gates, arrive with exactly the cars asked for.

#include "app/GameApp.hpp"
#include "app/LaunchOptions.hpp"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App cli{"Convoy: draw a route with your finger and bring exactly the right number of cars to the finish."};
    cli.set_version_flag("--version", std::string("convoy ") + CONVOY_VERSION);

    Pellworth::LaunchOptions options;
    options.contentFolder = CONVOY_DEFAULT_CONTENT_DIR;
    std::string contentFolder = options.contentFolder.string();
    std::string dataFolder;
    std::string script;
    std::string trace;
    bool headless = false;

    cli.add_flag("--headless", headless, "Run the game without a window (for scripts, tests and servers)");
    cli.add_option("--frames", options.frames, "Number of frames to run, then quit (default 1)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--content", contentFolder, "Read the game's content from this folder")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", dataFolder, "Keep saved progress, logs and settings in this folder");
    cli.add_option("--script", script, "Feed the headless game the scripted input of this JSON file, then quit")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", trace, "Write what happens in a headless run to this file as JSON Lines");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = cli.exit(error);
        return code == 0 ? 0 : Pellworth::GameApp::kExitBadInput;
    }

    options.contentFolder = contentFolder;
    if (!dataFolder.empty()) {
        options.dataFolder = dataFolder;
    }
    if (!script.empty()) {
        options.script = script;
    }
    if (!trace.empty()) {
        options.trace = trace;
    }
    if (!headless) {
        std::cerr << "convoy: this build has no window yet; running headless (as with --headless).\n";
    }
    options.headless = true;
    return Pellworth::GameApp(options, [](const char* name) { return std::getenv(name); }).Run();
}
