// SPDX-License-Identifier: MIT
// Convoy in a browser. The page (web/shell.html, web/pre.js) turns its address's options into the
// command line and keeps the data folder in the browser; the browser paces the frames.

#include "engine/core/Log.hpp"
#include "run/GameApp.hpp"
#include "run/LaunchCommandLine.hpp"
#include "run/TraceWriter.hpp"

#include <emscripten/console.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace {

// The game between two animation frames: the browser calls back into it, never waits for it.
struct WebRun {
    std::unique_ptr<Pellworth::GameApp> app;
    double lastPass = 0.0;  // ms, 0 before the first
    int framesShown = 0;
};

// Every trace line goes to the browser's console, where a test driving the page reads it.
std::shared_ptr<Pellworth::TraceWriter> ConsoleTrace(const std::filesystem::path&) {
    return std::make_shared<Pellworth::TraceWriter>([](std::string_view line) -> std::optional<std::string> {
        const std::string text = "convoy-trace: " + std::string(line);
        emscripten_console_log(text.c_str());
        return std::nullopt;
    });
}

// Tells the page (web/pre.js), which shows the message of a game that stopped, or of a script that
// ended before it showed a frame.
EM_JS(void, Ended, (int exitCode, int framesShown), {
    if (Module.convoyEnded) Module.convoyEnded(exitCode, framesShown);
});

void AnimationFrame(void* data) {
    auto* run = static_cast<WebRun*>(data);
    const double now = emscripten_get_now();
    const auto measured = run->lastPass > 0.0 ? static_cast<std::int64_t>((now - run->lastPass) * 1000.0) : 0;
    run->lastPass = now;
    const auto pass = run->app->RunPass(measured);
    if (pass == Pellworth::GameApp::Pass::Frame) {
        ++run->framesShown;
    }
    if (pass != Pellworth::GameApp::Pass::Ended) {
        return;
    }
    emscripten_cancel_main_loop();
    const int exitCode = run->app->Finish();
    const int framesShown = run->framesShown;
    delete run;
    Ended(exitCode, framesShown);
}

}  // namespace

int main(int argc, char** argv) {
    const Pellworth::LaunchCommandLine::Defaults defaults{.version = CONVOY_VERSION,
                                                          .contentFolder = CONVOY_DEFAULT_CONTENT_DIR};
    auto parsed = Pellworth::LaunchCommandLine::Parse(argc, argv, defaults, std::cout, std::cerr);
    if (!parsed.options) {
        Ended(parsed.exitCode, 0);
        return parsed.exitCode;
    }
    engine::Log::SetConsoleLevel(parsed.options->consoleLevel);
    // Lives until the game ends in a frame callback: main returns long before that.
    auto* run = new WebRun{std::make_unique<Pellworth::GameApp>(
        std::move(*parsed.options), [](const char* name) { return std::getenv(name); }, &ConsoleTrace)};
    if (const auto refused = run->app->Start()) {
        delete run;
        Ended(*refused, 0);
        return *refused;
    }
    emscripten_set_main_loop_arg(&AnimationFrame, run, 0, false);
    return 0;
}
