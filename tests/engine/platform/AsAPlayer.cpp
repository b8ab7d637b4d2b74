// SPDX-License-Identifier: MIT
#include "engine/platform/AsAPlayer.hpp"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {

// Runs work in a forked child without root and brings its string back through a pipe; nullopt
// means no pipe, root kept, or no report.
std::optional<std::string> AsAPlayer(const std::function<std::string()>& work) {
    int ends[2];
    if (pipe(ends) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        constexpr uid_t kNobody = 65534;
        // The first byte tells whether the work ran: '+' and its report, or '-' when root stayed.
        std::string report = "-";
        // Groups and gid go first: once setuid has dropped root, the process may no longer change
        // them.
        if (geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0)) {
            report = "+" + work();
        }
        [[maybe_unused]] const auto written = write(ends[1], report.data(), report.size());
        // Skips the exit handlers and stdio buffers inherited from the parent.
        _exit(0);
    }
    // While the parent held this end open, the read loop would never see end of file.
    close(ends[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!report.starts_with("+")) {
        return std::nullopt;
    }
    // A lone '+' gives an empty string, not nullopt.
    return report.substr(1);
}

}  // namespace engine::test
