// SPDX-License-Identifier: MIT
// How long the game takes from being started to showing its first frames, against the bare SDL
// and OpenGL 3.3 window of tools/BareWindow.cpp: the two start in turn, each run of the game with a
// fresh data folder and one frame (--frames 1), and the medians and their ratios are the counters.
// Both are timed at the same points without knowing it: a probe preloaded into each
// (probe/SwapProbe.cpp) notes when each frame reaches the screen. The aim is at most 1.3 for the
// first frame shown. The game's first frame is the sky it shows as soon as its window exists; its
// second is the first with the level in it. Without a display it runs itself again under xvfb-run.
//   ./StartBench                       # 15 starts of each, in turn

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Timing {
    double exitMs = -1.0;          // negative when the program failed
    std::vector<double> framesMs;  // when each of its first frames reached the screen
};

// Milliseconds from spawning the program to each of its first frames shown and to its exit.
Timing TimeRun(const std::vector<std::string>& command, const std::filesystem::path& probeFile) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (!text.starts_with("LD_PRELOAD=") && !text.starts_with("CONVOY_SWAP_PROBE_FILE=")) {
            environment.push_back(text);
        }
    }
    environment.push_back(std::string("LD_PRELOAD=") + CONVOY_SWAP_PROBE);
    environment.push_back("CONVOY_SWAP_PROBE_FILE=" + probeFile.string());
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::filesystem::remove(probeFile);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game's log lines would drown the table.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // steady_clock is the monotonic clock the probe reads too.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Timing timing;
    if (spawned != 0) {
        return timing;
    }
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return timing;
    }
    const double startMs = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    timing.exitMs = std::chrono::duration<double, std::milli>(end - start).count();
    std::ifstream noted(probeFile);
    for (double at = 0.0; noted >> at;) {
        timing.framesMs.push_back(at - startMs);
    }
    return timing;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void BM_WindowedStart(benchmark::State& state) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "convoy-start-bench";
    const std::filesystem::path probeFile = scratch / "swaps.txt";
    std::filesystem::create_directories(scratch);
    std::vector<double> gameFirst, gameLevel, gameExit, bareFirst, bareExit;
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path data = scratch / std::to_string(run++);
        std::filesystem::remove_all(data);
        const Timing game = TimeRun({CONVOY_BINARY, "--windowed", "--mute", "--frames", "1", "--content",
                                     CONVOY_SOURCE_CONTENT_DIR, "--data-dir", data.string()},
                                    probeFile);
        const Timing bare = TimeRun({CONVOY_BARE_WINDOW}, probeFile);
        std::filesystem::remove_all(data);
        if (game.exitMs < 0.0 || bare.exitMs < 0.0) {
            state.SkipWithError("a start failed (is there a display?)");
            break;
        }
        if (game.framesMs.size() < 2 || bare.framesMs.empty()) {
            state.SkipWithError("the probe saw no frame (was it preloaded?)");
            break;
        }
        gameFirst.push_back(game.framesMs[0]);
        gameLevel.push_back(game.framesMs[1]);
        gameExit.push_back(game.exitMs);
        bareFirst.push_back(bare.framesMs[0]);
        bareExit.push_back(bare.exitMs);
        state.SetIterationTime((game.exitMs + bare.exitMs) / 1000.0);
    }
    std::filesystem::remove_all(scratch);
    const auto ratio = [](double over, double under) { return under > 0.0 ? over / under : 0.0; };
    state.counters["bare_ms"] = Median(bareFirst);
    state.counters["game_ms"] = Median(gameFirst);
    state.counters["ratio"] = ratio(Median(gameFirst), Median(bareFirst));
    state.counters["level_ms"] = Median(gameLevel);
    state.counters["level_ratio"] = ratio(Median(gameLevel), Median(bareFirst));
    state.counters["exit_ratio"] = ratio(Median(gameExit), Median(bareExit));
}
BENCHMARK(BM_WindowedStart)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay() && !std::getenv("CONVOY_START_BENCH_XVFB")) {
        setenv("CONVOY_START_BENCH_XVFB", "1", 1);  // once only, should xvfb-run give no display
        std::vector<char*> again{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1280x1024x24")};
        for (int i = 0; i < argc; ++i) {
            again.push_back(argv[i]);
        }
        again.push_back(nullptr);
        execvp("xvfb-run", again.data());
        std::cerr << "StartBench: no display and no xvfb-run to make one\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
