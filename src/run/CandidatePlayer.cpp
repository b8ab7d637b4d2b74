#include "run/CandidatePlayer.hpp"

#include "app/GameApp.hpp"
#include "engine/core/Json.hpp"
#include "engine/platform/PreferenceStore.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace Pellworth {

namespace {

// A won level reaches FINISH well within this; a lost one stops at GAMEOVER or never ends.
constexpr int kMaxPlayFrames = 3000;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder for one child's saved data, script and trace; removed with the object.
class ScratchFolder final {
public:
    ScratchFolder() {
        std::string pattern = (Root() / "convoy-solve-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "cannot make a folder for a solver run");
        }
        _path = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    // A child's saved data is thrown away after its run, so waiting for a disk to keep it is waste:
    // memory-backed /dev/shm where there is one, unless TMPDIR names a place.
    static std::filesystem::path Root() {
        if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) {
            return "/dev/shm";
        }
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path _path;
};

// Runs the binary with these arguments, its output thrown away, and returns its exit code.
int RunChild(const std::filesystem::path& binary, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = binary.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Counting a run that never started as a loss would rate every level unwinnable.
    if (failed != 0) {
        throw std::system_error(failed, std::generic_category(), "cannot start " + program);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CandidatePlayer::CandidatePlayer(const ctx& context) : _ctx(context) { _ctx.poolSize = std::max(1u, _ctx.poolSize); }

SolverPlay CandidatePlayer::ReadTrace(std::string_view trace) {
    SolverPlay play;
    std::istringstream lines{std::string(trace)};
    std::string line;
    std::string state;
    int balance = 0;
    while (std::getline(lines, line)) {
        const auto event = engine::Json::TryParse(line);
        if (!event || !event->is_object()) {
            continue;
        }
        const std::string name = event->value("event", std::string());
        if (name == "end") {
            state = event->value("state", std::string());
        } else if (name == "coins") {
            // The balance rises by one coin's worth at each coin taken.
            const int value = event->value("value", balance);
            if (value > balance) {
                ++play.coins;
            }
            balance = value;
        } else if (name == "gate") {
            const int index = event->value("index", -1);
            if (index >= 0) {
                play.gatesCounted.push_back(static_cast<std::size_t>(index));
            }
        }
    }
    play.won = state == "FINISH";
    return play;
}

SolverPlay CandidatePlayer::Play(const std::vector<engine::Vector2>& route, int levelIndex, int hold) const {
    const ScratchFolder scratch;
    const std::filesystem::path data = scratch.path() / "data";
    std::filesystem::create_directories(data);
    // The child starts at this level, as a player who saved there would.
    engine::PreferenceStore::Open(data / "prefs.sqlite3")
        ->SetString("saved",
                    engine::JsonDocument{{"level", levelIndex}, {"levelCounter", levelIndex}, {"coins", 0}}.dump());
    engine::JsonDocument world = engine::JsonDocument::array();
    for (const engine::Vector2 point : route) {
        world.push_back({point.x, point.y});
    }
    const engine::JsonDocument script{
        {"steps",
         {{{"until", {{"state", "START"}, {"max_frames", 5}}}},
          {{"tap", true}},
          {{"stroke", {{"from", "leader"}, {"world", world}, {"hold", hold}}}},
          {{"until", {{"state", {"FINISH", "GAMEOVER"}}, {"max_frames", kMaxPlayFrames}}}}}}};
    const std::filesystem::path scriptFile = scratch.path() / "script.json";
    const std::filesystem::path traceFile = scratch.path() / "trace.jsonl";
    std::ofstream(scriptFile) << script.dump();
    const int code =
        RunChild(_ctx.binary, {"--headless", "--data-dir", data.string(), "--content", _ctx.contentFolder.string(),
                               "--script", scriptFile.string(), "--trace", traceFile.string()});
    SolverPlay play = ReadTrace(ReadText(traceFile));
    play.won = play.won && code == GameApp::kExitSuccess;
    return play;
}

bool CandidatePlayer::Wins(const std::vector<engine::Vector2>& route, int levelIndex) const {
    return Play(route, levelIndex).won;
}

std::vector<SolverPlay> CandidatePlayer::PlayAll(const std::vector<Job>& jobs, int levelIndex) const {
    std::vector<SolverPlay> plays(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                plays[i] = Play(jobs[i].route, levelIndex, jobs[i].hold);
            }
        } catch (...) {
            // The other workers stop at their next job; the first failure is the one told.
            next = jobs.size();
            const std::lock_guard lock(failureMutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    const unsigned threads = std::min<unsigned>(_ctx.poolSize, static_cast<unsigned>(jobs.size()));
    for (unsigned i = 1; i < threads; ++i) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return plays;
}

}  // namespace Pellworth
