// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace Pellworth::test {

// A FIFO (named pipe) in place of a file the game reads. Opening one for reading waits for a
// writer, so a reader that opens it would hang the test for ever; this one answers such a reader at
// once with an empty stream and notes it, so the test fails instead of hanging.
class Fifo final {
public:
    explicit Fifo(std::filesystem::path path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    // Whether anything opened the FIFO to read it.
    bool opened() const { return _opened; }

private:
    void Answer();

    std::filesystem::path _path;
    std::atomic<bool> _stop = false;
    std::atomic<bool> _opened = false;
    std::thread _answering;
};

}  // namespace Pellworth::test
