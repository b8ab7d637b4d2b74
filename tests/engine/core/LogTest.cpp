// SPDX-License-Identifier: MIT
#include "engine/core/Log.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Sets the terminal's level for a test and restores the one before afterwards.
struct ConsoleLevelGuard {
    // The old level is read in the initialiser, before the body sets the new one. The other way
    // round, the guard would save and restore its own level.
    explicit ConsoleLevelGuard(const LogLevel level) : previous(Log::ConsoleLevel()) { Log::SetConsoleLevel(level); }
    ~ConsoleLevelGuard() { Log::SetConsoleLevel(previous); }
    // A copy would restore the level a second time when it ended, perhaps after another guard had
    // set a new one.
    ConsoleLevelGuard(const ConsoleLevelGuard&) = delete;
    ConsoleLevelGuard& operator=(const ConsoleLevelGuard&) = delete;

    LogLevel previous;
};

TEST(Log, ListenersGetTheLevelAndTheTextAsGiven) {
    struct Case {
        // A plain function pointer, so that each row can name the Log function to call beside the
        // level it should report.
        void (*write)(std::string_view);
        LogLevel level;
        std::string text;
    };
    // Braces and percent signs must not be read as fmt or spdlog patterns.
    const Case cases[] = {
        {&Log::Debug, LogLevel::Debug, "route node 3 of 17"},
        {&Log::Info, LogLevel::Info, "level {} loaded in {:d} ms"},
        {&Log::Warning, LogLevel::Warning, "100% %v %l done"},
        {&Log::Error, LogLevel::Error, "gate \"X2\" failed: {"},
        {&Log::Info, LogLevel::Info, ""},
    };
    // Keeps the lines below Error off the terminal while the test runs. Listeners are not affected
    // by this level.
    const ConsoleLevelGuard quiet(LogLevel::Error);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::pair<LogLevel, std::string>> received;
        // The lambda writes into received, which is declared first and so outlives the handle.
        const Subscription listening = Log::AddListener(
            [&received](const LogLevel level, const std::string_view text) { received.emplace_back(level, text); });
        c.write(c.text);
        listening->Dispose();
        // The same line again after Dispose: if the listener were still registered, received would
        // hold two entries.
        c.write(c.text);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].first, c.level);
        EXPECT_EQ(received[0].second, c.text);
    }
}

TEST(Log, RemovedListenerHearsNothingWhileOthersGoOn) {
    int first = 0;
    int second = 0;
    // Each counter belongs to one listener, so the final 1 and 2 show which lines each of them
    // heard: the first only "both", the second also "second only".
    Subscription firstListening = Log::AddListener([&first](LogLevel, std::string_view) { ++first; });
    Subscription secondListening = Log::AddListener([&second](LogLevel, std::string_view) { ++second; });
    Log::Debug("both");
    firstListening->Dispose();
    Log::Debug("second only");
    firstListening->Dispose();  // disposing twice is harmless
    secondListening.reset();    // so is dropping the handle
    Log::Debug("nobody");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(Log, ListenerMayRemoveItselfWhileALineIsDelivered) {
    Subscription self;
    int selfCalls = 0;
    // self is captured by reference because the handle is assigned only after AddListener returns.
    // By the time a line is logged it is set, and the listener can dispose of it from inside its
    // own call.
    self = Log::AddListener([&](LogLevel, std::string_view) {
        ++selfCalls;
        self->Dispose();
    });
    // Registered after the listener that removes itself, so that a removal during delivery which
    // skipped the next listener would show as a missing line.
    const LogCapture capture;
    Log::Debug("one");
    Log::Debug("two");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(Log, ListenerFailureReachesTheCaller) {
    const ConsoleLevelGuard quiet(LogLevel::Error);
    // The handle is kept in a variable so that the failing listener can be removed again. Left in
    // place, it would throw at the next line logged.
    Subscription failing =
        Log::AddListener([](LogLevel, std::string_view) { throw std::runtime_error("trace disk full"); });
    // The exception passes through Log::Info to whoever logged the line; it is not swallowed.
    EXPECT_THROW(Log::Info("anything"), std::runtime_error);
    failing.reset();
    EXPECT_NO_THROW(Log::Info("after"));
}

TEST(Log, ConsoleLevelQuietensStderrButNotListeners) {
    // Listens across both blocks below, whatever the terminal's level is at the time.
    const LogCapture capture;
    ::testing::internal::CaptureStderr();
    {
        // The block ends this guard before the next one begins, so the two levels are tried one
        // after the other.
        const ConsoleLevelGuard quiet(LogLevel::Error);
        Log::Warning("quiet warning");
        Log::Error("loud error");
    }
    {
        const ConsoleLevelGuard info(LogLevel::Info);
        Log::Debug("debug under info");
        Log::Info("info at info");
    }
    const auto stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(stderrText.find("quiet warning"), std::string::npos);
    EXPECT_NE(stderrText.find("loud error"), std::string::npos);
    EXPECT_EQ(stderrText.find("debug under info"), std::string::npos);
    EXPECT_NE(stderrText.find("info at info"), std::string::npos);
    // Two lines from each block. The two that the terminal left out are counted here as well.
    EXPECT_EQ(capture.lines().size(), 4u);
}

// A player's terminal shows what needs their attention; the file keeps every line for a report.
// --verbose sets the lowest level and shows every line on the terminal as well.
TEST(Log, TerminalShowsWarningsAndUpByDefaultWhileTheFileGetsEveryLine) {
    const struct {
        const char* name;
        LogLevel console;
        // Debug and Info share one flag because both lie below Warning: the default hides both and
        // verbose shows both.
        bool debugAndInfoOnTerminal;
    } cases[] = {
        {"the default", Log::kDefaultConsoleLevel, false},
        {"verbose", LogLevel::Debug, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const auto file = folder / "convoy.log";
        // Sets the level explicitly even for the default row, so the result does not hang on what
        // the level was before.
        const ConsoleLevelGuard level(c.console);
        Log::OpenFile(file);
        ::testing::internal::CaptureStderr();
        Log::Debug("a debug line");
        Log::Info("Social SDK: initialising");
        Log::Warning("a warning line");
        Log::Error("an error line");
        const auto terminal = ::testing::internal::GetCapturedStderr();
        // Closed before the file is read, so this check does not depend on when lines are flushed.
        // The flushing has a test of its own.
        Log::CloseFile();
        const auto written = test::TempFolder::ReadFile(file);

        for (const char* text : {"a debug line", "Social SDK: initialising"}) {
            // Compares whether the text was found with whether it should be, so one line checks
            // presence for verbose and absence for the default.
            EXPECT_EQ(terminal.find(text) != std::string::npos, c.debugAndInfoOnTerminal) << text << "\n" << terminal;
        }
        for (const char* text : {"a warning line", "an error line"}) {
            EXPECT_NE(terminal.find(text), std::string::npos) << text << "\n" << terminal;
        }
        for (const char* text : {"a debug line", "Social SDK: initialising", "a warning line", "an error line"}) {
            EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
        }
    }
}

TEST(Log, FileIsAppendedToAndErrorsAreFlushedAtOnce) {
    const test::TempFolder folder;
    const auto file = folder / "convoy.log";
    test::TempFolder::WriteFile(file, "earlier run\n");
    // The debug line below is still expected in the file, which shows that this level governs the
    // terminal alone.
    const ConsoleLevelGuard quiet(LogLevel::Error);

    Log::OpenFile(file);
    Log::Debug("debug {} line");
    Log::Error("error line");
    // No close yet: an error line must be on disk before anything else happens.
    const auto flushed = test::TempFolder::ReadFile(file);
    EXPECT_EQ(flushed.rfind("earlier run\n", 0), 0u) << flushed;
    // The debug line came before the error, so flushing the error must bring it to disk as well.
    // Its braces stay as they were written.
    EXPECT_NE(flushed.find("debug {} line"), std::string::npos) << flushed;
    EXPECT_NE(flushed.find("error line"), std::string::npos) << flushed;

    Log::CloseFile();
    // Logging without a file stays allowed after the close; the line just must not reach the old
    // file.
    Log::Info("after close");
    EXPECT_EQ(test::TempFolder::ReadFile(file).find("after close"), std::string::npos);
}

TEST(Log, FileThatCannotBeOpenedIsOneWarningAndNoFile) {
    const test::TempFolder folder;
    std::filesystem::create_directory(folder / "a-folder");
    // Opening a FIFO to append waits for a reader; it must never be opened at all.
    ASSERT_EQ(mkfifo((folder / "a-fifo").c_str(), 0600), 0);
    // Three ways to fail: the parent folder does not exist, the path is a folder, or it is a FIFO,
    // which exists but is no regular file.
    const std::filesystem::path cases[] = {
        folder / "missing" / "convoy.log",
        folder / "a-folder",
        folder / "a-fifo",
    };
    const ConsoleLevelGuard quiet(LogLevel::Error);
    for (const auto& file : cases) {
        SCOPED_TRACE(file.string());
        // A fresh capture for each path, so the count of one below means one warning for this path
        // alone.
        const LogCapture capture;
        EXPECT_NO_THROW(Log::OpenFile(file));
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains(file.string()));
        Log::Info("still logging");
        // The warning and this one line: logging goes on without a file, and the failed open is
        // not reported again.
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    // A refused open must not create the missing parent folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace engine
