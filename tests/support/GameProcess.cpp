// SPDX-License-Identifier: MIT
#include "support/GameProcess.hpp"

#include "engine/platform/TempFolder.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Starts a program with posix_spawn, waits for it and hands back its exit code and what it
// printed. The setters and the switch to an unprivileged user only collect names, values and a
// command prefix; each run builds its argument list and environment from them and changes none of
// them, so one object can run again with the same settings. Output passes through files in a
// temporary folder that lasts only for the call. POSIX leaves the declaration of environ to the
// program that uses it.
extern char** environ;

namespace Pellworth::test {

GameProcess::GameProcess() : GameProcess(CONVOY_BINARY) {}

GameProcess::GameProcess(std::filesystem::path program) : _program(std::move(program)) {}

GameProcess& GameProcess::Unset(std::string name) {
    _unset.push_back(std::move(name));
    return *this;
}

GameProcess& GameProcess::Set(std::string name, std::string value) {
    _set.emplace_back(std::move(name), std::move(value));
    return *this;
}

bool GameProcess::RunAsPlayer() {
    if (geteuid() != 0) {
        return true;
    }
    const std::optional<std::filesystem::path> setpriv = FindOnPath("setpriv");
    if (!setpriv) {
        return false;
    }
    // Supplementary groups are dropped as well, since a changed user and group id alone would
    // leave the child with the access those groups give.
    _prefix = {setpriv->string(), "--reuid=65534", "--regid=65534", "--clear-groups"};
    return true;
}

std::optional<std::filesystem::path> GameProcess::FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // With PATH "/usr/bin:/bin" the colon is at 8, so "/usr/bin" is tried first and "/bin"
        // remains. The next search finds no colon, substr takes all that is left, and the emptied
        // rest ends the loop.
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return std::nullopt;
}

GameProcess::Result GameProcess::Run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = _prefix;
    command.push_back(_program.string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv only points into the strings of command, so command must be complete before this loop
    // and stay unchanged until the spawn.
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> dropped = _unset;
    // A name that is set is dropped from the inherited entries too, or the child would get the old
    // value beside the new one. A name both unset and set therefore ends up set.
    for (const auto& [name, value] : _set) {
        dropped.push_back(name);
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        // Compares the whole name before the '=', so dropping LANG leaves LANGUAGE alone.
        if (std::find(dropped.begin(), dropped.end(), text.substr(0, text.find('='))) == dropped.end()) {
            environment.emplace_back(text);
        }
    }
    for (const auto& [name, value] : _set) {
        environment.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const engine::test::TempFolder capture;
    const std::filesystem::path out = capture / "out";
    const std::filesystem::path err = capture / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Files instead of pipes: the child can print any amount while nobody reads, where a full pipe
    // would block it and the wait below would never end.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] has to be a path. It returns the error number
    // instead of setting errno, hence strerror(failed) below.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " + std::strerror(failed));
    }
    int status = 0;
    // A signal caught by the test process can interrupt the wait; the child is still running then,
    // so the wait starts again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error(std::string("cannot wait for ") + argv[0] + ": " + std::strerror(errno));
        }
    }
    Result result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = engine::test::TempFolder::ReadFile(out);
    result.err = engine::test::TempFolder::ReadFile(err);
    return result;
}

}  // namespace Pellworth::test
