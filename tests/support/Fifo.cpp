// SPDX-License-Identifier: MIT
#include "support/Fifo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace Pellworth::test {

Fifo::Fifo(std::filesystem::path path) : _path(std::move(path)) {
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
    if (::mkfifo(_path.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make a FIFO at " + _path.string() + ": " + std::strerror(errno));
    }
    _answering = std::thread([this] { Answer(); });
}

Fifo::~Fifo() {
    _stop = true;
    _answering.join();
}

void Fifo::Answer() {
    while (!_stop) {
        // Opening the writing end without waiting succeeds only while a reader has the FIFO open;
        // closing it again gives that reader the end of the stream.
        const int writer = ::open(_path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            _opened = true;
            ::close(writer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace Pellworth::test
