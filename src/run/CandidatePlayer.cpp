// SPDX-License-Identifier: MIT
#include "run/CandidatePlayer.hpp"

#include "engine/core/Json.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "run/GameApp.hpp"
#include "run/SolverScratchFolder.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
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

// How a child ended: its exit code, or the signal that killed it.
struct ChildEnd {
    int code = 0;
    int signal = 0;
};

// A descriptor that becomes readable when the child ends; -1 where the system has none (an old
// kernel, or a build for the browser, which never solves).
int OpenPidFd(pid_t pid) {
#if defined(SYS_pidfd_open)
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    static_cast<void>(pid);
    return -1;
#endif
}

// Waits for the child; kills it at once when the run is interrupted, so no play outlives the solver.
ChildEnd WaitFor(pid_t pid, const SolveInterruption* interruption) {
    int status = 0;
    const auto reap = [&] {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    };
    if (interruption != nullptr) {
        const int pidFd = OpenPidFd(pid);
        for (;;) {
            // Without a pidfd (an old kernel) the child is looked at a few times a second.
            std::array<pollfd, 2> waits{{{interruption->wakeFd(), POLLIN, 0}, {pidFd, POLLIN, 0}}};
            ::poll(waits.data(), pidFd >= 0 ? 2 : 1, pidFd >= 0 ? -1 : 20);
            if (interruption->signal() != 0) {
                ::kill(pid, SIGKILL);
                reap();
                if (pidFd >= 0) {
                    ::close(pidFd);
                }
                throw SolveInterruption::Interrupted(interruption->signal());
            }
            const pid_t ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == pid || (ended < 0 && errno != EINTR)) {
                break;
            }
        }
        if (pidFd >= 0) {
            ::close(pidFd);
        }
    } else {
        reap();
    }
    if (WIFSIGNALED(status)) {
        return {.code = -1, .signal = WTERMSIG(status)};
    }
    return {.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1, .signal = 0};
}

// Runs the binary with these arguments, its output thrown away and its errors kept in errorsFile.
ChildEnd RunChild(const std::filesystem::path& binary, const std::vector<std::string>& arguments,
                  const std::filesystem::path& errorsFile, const SolveInterruption* interruption) {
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
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A group of its own: a Ctrl-C at the terminal reaches the solver, which stops the children
    // itself, rather than killing them under it where it would look like a crash.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Counting a run that never started as a loss would rate every level unwinnable.
    if (failed != 0) {
        throw std::system_error(failed, std::generic_category(), "cannot start " + program);
    }
    return WaitFor(pid, interruption);
}

// The route as a script draws it, in hundredths, to name it in a message.
std::string RouteText(const std::vector<engine::Vector2>& route, int hold) {
    std::ostringstream text;
    text << '[';
    for (std::size_t i = 0; i < route.size(); ++i) {
        text << (i > 0 ? "," : "") << '[' << std::round(route[i].x * 100.0f) / 100.0f << ','
             << std::round(route[i].y * 100.0f) / 100.0f << ']';
    }
    text << ']';
    if (hold > 0) {
        text << " held " << hold << " frames";
    }
    return text.str();
}

// The last line the child wrote to its errors, if any: what a crashing game said about itself.
std::string LastLine(const std::string& text) {
    std::istringstream lines(text);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            last = line;
        }
    }
    return last;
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
    if (_ctx.interruption != nullptr) {
        _ctx.interruption->ThrowIfInterrupted();
    }
    const SolverScratchFolder scratch;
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
    const std::filesystem::path errorsFile = scratch.path() / "errors.txt";
    const ChildEnd end = RunChild(_ctx.binary,
                                  {"--headless", "--data-dir", data.string(), "--content", _ctx.contentFolder.string(),
                                   "--script", scriptFile.string(), "--trace", traceFile.string()},
                                  errorsFile, _ctx.interruption);
    // A won or lost level ends with success, a wait that ran out with its own code; a crash is
    // neither, and counting it as a loss would rate a winnable level unwinnable.
    if (end.signal != 0 || (end.code != GameApp::kExitSuccess && end.code != GameApp::kExitTimedOut)) {
        std::string how = end.signal != 0 ? "the game was killed by signal " + std::to_string(end.signal) + " (" +
                                                ::strsignal(end.signal) + ")"
                                          : "the game exited with code " + std::to_string(end.code);
        how += " playing the route " + RouteText(route, hold);
        if (const std::string said = LastLine(ReadText(errorsFile)); !said.empty()) {
            how += ": " + said;
        }
        throw std::runtime_error(how);
    }
    SolverPlay play = ReadTrace(ReadText(traceFile));
    play.won = play.won && end.code == GameApp::kExitSuccess;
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
