#pragma once

#include "run/LaunchOptions.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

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

    GameApp(LaunchOptions options, GetEnv getEnv, TraceOpener openTrace = {});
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

private:
    struct Session;

    // Runs `frames` under the checks that end a run with a message instead of an exception.
    template <typename Frames>
    bool Guarded(Frames frames);
    void Close();

    LaunchOptions _options;
    GetEnv _getEnv;
    TraceOpener _openTrace;
    std::unique_ptr<Session> _session;
};

}  // namespace Pellworth
