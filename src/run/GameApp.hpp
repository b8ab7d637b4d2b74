// SPDX-License-Identifier: MIT
#pragma once

#include "run/LaunchOptions.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Pellworth {

class TraceWriter;

// Starts the game: folders, log, settings, saved data, content, the main scene; runs the frames;
// and closes everything down in order. Bad input stops it with one clear message.
class GameApp {
public:
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitBadInput = 2;
    static constexpr int kExitTimedOut = 3;

    using GetEnv = std::function<const char*(const char*)>;
    // Opens the trace that --trace names; throws TraceError when it cannot. A file by default; a
    // browser prints the lines to its console instead.
    using TraceOpener = std::function<std::shared_ptr<TraceWriter>(const std::filesystem::path&)>;

    // Shows a refusal to a player who may not see the terminal; engine::ErrorBox by default.
    using ErrorBoxShower = std::function<void(const std::string& title, const std::string& text)>;

    GameApp(LaunchOptions options, GetEnv getEnv, TraceOpener openTrace = {}, ErrorBoxShower showErrorBox = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The whole run, from the start to the exit code.
    int Run();

    // The same run in steps, for a host that paces the frames itself (a browser's animation
    // frames): Start once; then RunPass once a frame while it returns anything but Ended; then
    // Finish once for the exit code. Start returns the exit code of a game that could not start
    // (its message already given); nothing else is called then.
    enum class Pass { Ended, Waiting, Frame };
    std::optional<int> Start();
    // `measuredMicroseconds`: the time since the last frame, 0 for a nominal one. Waiting: no
    // frame ran (the game is paused), so the next one should not count the wait.
    Pass RunPass(std::int64_t measuredMicroseconds);
    int Finish();

    // Whether a second game on a locked data folder says so in a box as well as on the terminal:
    // only a game a player started in a window on a display. Headless, solver, scripted, screenshot
    // and counted-frame runs are tools' and tests' runs, and a box would hold them up.
    static bool ShowsRefusalInABox(const LaunchOptions& options, bool displayThere);

private:
    struct Session;

    // Runs `frames` under the checks that end a run with a message instead of an exception.
    template <typename Frames>
    bool Guarded(Frames frames);
    void Close();

    LaunchOptions _options;
    GetEnv _getEnv;
    TraceOpener _openTrace;
    ErrorBoxShower _showErrorBox;
    std::unique_ptr<Session> _session;
};

}  // namespace Pellworth
