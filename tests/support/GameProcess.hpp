// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Pellworth::test {

// A program run the way a player's shell would start it, but without a shell: the arguments go
// to it as a list, so no path or text in them is ever read as a command.
class GameProcess final {
public:
    struct Result {
        int exitCode = -1;  // -1 when it did not exit by itself (a signal)
        std::string out;    // what it printed on stdout
        std::string err;    // and on stderr
    };

    // The game binary under test.
    GameProcess();
    explicit GameProcess(std::filesystem::path program);

    // Its environment loses `name` (set: takes `value`) for this run.
    GameProcess& Unset(std::string name);
    GameProcess& Set(std::string name, std::string value);
    // Runs it as the unprivileged user "nobody" when the tests run as root (a root process writes
    // any file whatever its mode). False when that is needed and cannot be done.
    bool RunAsPlayer();

    // Stdin is empty; waits for the end.
    Result Run(const std::vector<std::string>& arguments) const;

    // Where `name` is found on PATH, if anywhere.
    static std::optional<std::filesystem::path> FindOnPath(const std::string& name);

private:
    std::filesystem::path _program;
    std::vector<std::string> _prefix;  // a program run in front of ours (setpriv)
    std::vector<std::string> _unset;
    std::vector<std::pair<std::string, std::string>> _set;
};

}  // namespace Pellworth::test
