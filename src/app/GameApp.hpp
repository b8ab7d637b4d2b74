#pragma once

#include "run/LaunchOptions.hpp"

#include <functional>

namespace Pellworth {

// Starts the game: folders, log, settings, saved data, content, the main scene; runs the frames;
// and closes everything down in order. Bad input stops it with one clear message.
class GameApp {
public:
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitBadInput = 2;
    static constexpr int kExitTimedOut = 3;

    using GetEnv = std::function<const char*(const char*)>;

    explicit GameApp(LaunchOptions options, GetEnv getEnv);

    int Run();

private:
    LaunchOptions _options;
    GetEnv _getEnv;
};

}  // namespace Pellworth
