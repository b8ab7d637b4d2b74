// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/LogLevel.hpp"
#include "engine/core/Subscription.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

// The game's one log ("convoy"): warnings and errors on stderr, every line in the log file once one
// is open, and listeners such as the trace writer and LogCapture in tests. Main thread only; every
// call is synchronous.
class Log final {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    // A player who starts the game from a terminal should see only what needs their attention;
    // the file keeps the whole story, and a verbose run lowers the level to show it there too.
    static constexpr LogLevel kDefaultConsoleLevel = LogLevel::Warning;

    Log() = delete;

    // The text is logged as given; braces in it are not a format string.
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    // Appends to the file. A log file is a convenience, so failing to open it (its folder missing,
    // no permission) logs one warning and the game goes on without it. Opening another file
    // replaces the previous one.
    // In the background (for the window), lines are appended by a thread of the file's own, so
    // logging never waits for the disk; a build without threads writes the file directly instead.
    // A browser keeps no log file: its console has the lines.
    static void OpenFile(const std::filesystem::path& file, bool inBackground = false);
    static void CloseFile();

    // Lines below this level are kept off stderr; files and listeners still get every line.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();

    // The listener gets the level and the bare text of every line, without time stamp. An
    // exception thrown by a listener reaches the caller of the logging function. The listener hears
    // lines until the handle is disposed or dropped, which is safe even while a line is delivered.
    [[nodiscard]] static Subscription AddListener(Listener listener);
};

}  // namespace engine
