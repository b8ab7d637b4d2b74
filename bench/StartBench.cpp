// How long the game takes from being started to having shown its first frame and quit, against
// the bare SDL and OpenGL 3.3 window of tools/BareWindow.cpp: the two start in turn, each run of
// the game with a fresh data folder, and the medians and their ratio are the counters (the aim is
// at most 1.3). Without a display it runs itself again under xvfb-run.
//   ./StartBench                       # 15 starts of each, in turn

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Milliseconds from spawning the program to its exit; negative when it failed.
double TimeRun(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game's log lines would drown the table.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1.0;
    }
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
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
    std::vector<double> game;
    std::vector<double> bare;
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path data = scratch / std::to_string(run++);
        std::filesystem::remove_all(data);
        const double gameMs = TimeRun({CONVOY_BINARY, "--windowed", "--mute", "--frames", "1", "--content",
                                       CONVOY_SOURCE_CONTENT_DIR, "--data-dir", data.string()});
        const double bareMs = TimeRun({CONVOY_BARE_WINDOW});
        std::filesystem::remove_all(data);
        if (gameMs < 0.0 || bareMs < 0.0) {
            state.SkipWithError("a start failed (is there a display?)");
            break;
        }
        game.push_back(gameMs);
        bare.push_back(bareMs);
        state.SetIterationTime((gameMs + bareMs) / 1000.0);
    }
    std::filesystem::remove_all(scratch);
    const double gameMedian = Median(game);
    const double bareMedian = Median(bare);
    state.counters["game_ms"] = gameMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0.0 ? gameMedian / bareMedian : 0.0;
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
