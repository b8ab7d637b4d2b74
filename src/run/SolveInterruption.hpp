// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace Pellworth {

// While it lives, SIGINT, SIGTERM and SIGHUP no longer end the process at once: the handler only
// notes the signal and wakes whoever waits on wakeFd(), so the solver can stop its children and
// remove their folders before it exits with 128 + the signal. One at a time per process.
class SolveInterruption final {
public:
    // Thrown out of a play that was stopped because the run was interrupted.
    class Interrupted : public std::runtime_error {
    public:
        explicit Interrupted(int signal);
        int signal() const { return _signal; }

    private:
        int _signal;
    };

    SolveInterruption();
    ~SolveInterruption();
    SolveInterruption(const SolveInterruption&) = delete;
    SolveInterruption& operator=(const SolveInterruption&) = delete;

    // The signal that came, or 0.
    int signal() const;
    // Readable once a signal has come, and from then on.
    int wakeFd() const;
    // Throws Interrupted once a signal has come.
    void ThrowIfInterrupted() const;
    // The exit code for a run the signal stopped.
    static int ExitCode(int signal) { return 128 + signal; }
};

}  // namespace Pellworth
