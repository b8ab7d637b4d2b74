// SPDX-License-Identifier: MIT
#include "run/SolveInterruption.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace Pellworth {

namespace {

// Swaps in one handler for the stop signals while an object lives and puts the earlier handlers
// back when it goes. The handler stores the signal in gSignal and writes a byte to gWakePipe, so
// code can poll through ThrowIfInterrupted or sleep on the pipe's read end. Both are process-wide,
// since a signal handler is given no object to work on.
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

// The handler may touch only these: a lock-free atomic and a write to a pipe.
std::atomic<int> gSignal{0};
std::array<int, 2> gWakePipe{-1, -1};
std::array<struct sigaction, kSignals.size()> gPrevious{};
static_assert(std::atomic<int>::is_always_lock_free);

void Note(int signal) {
    // The signal may land between a failed call and the code that reads its errno, and write can
    // change errno.
    const int savedErrno = errno;
    int expected = 0;
    // Swaps only while the value is 0, so the first signal wins: SIGINT followed by SIGTERM still
    // reads as SIGINT.
    gSignal.compare_exchange_strong(expected, signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gWakePipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

SolveInterruption::Interrupted::Interrupted(int signal)
    : std::runtime_error(std::string("stopped by ") + ::strsignal(signal)), _signal(signal) {}

SolveInterruption::SolveInterruption() {
    if (::pipe2(gWakePipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make the solver's wake pipe");
    }
    gSignal = 0;
    struct sigaction action{};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &gPrevious[i]);
    }
}

SolveInterruption::~SolveInterruption() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    }
    ::close(gWakePipe[0]);
    ::close(gWakePipe[1]);
    gWakePipe = {-1, -1};
}

int SolveInterruption::signal() const { return gSignal.load(); }

int SolveInterruption::wakeFd() const { return gWakePipe[0]; }

void SolveInterruption::ThrowIfInterrupted() const {
    if (const int caught = signal(); caught != 0) {
        throw Interrupted(caught);
    }
}

}  // namespace Pellworth
