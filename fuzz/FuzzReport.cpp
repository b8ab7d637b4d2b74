// SPDX-License-Identifier: MIT
#include "FuzzReport.hpp"

#include "engine/core/TypeName.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace Pellworth::fuzz {

namespace {

int gReportFd = STDERR_FILENO;
std::string gProgram = "fuzz";

void Write(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t step = ::write(gReportFd, text.data() + written, text.size() - written);
        if (step <= 0) {
            return;
        }
        written += static_cast<std::size_t>(step);
    }
}

// Called with the throw still on the stack, so the sanitizer's report after the abort shows where
// it came from; this line adds what it was.
[[noreturn]] void ReportUncaught() {
    std::string what = "an exception of an unknown type";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            what = fmt::format("{}: {}", engine::ShortTypeName(typeid(error)), error.what());
        } catch (...) {
        }
    }
    Write(fmt::format("{}: uncaught {}\n", gProgram, what));
    std::abort();
}

}  // namespace

void FuzzReport::Open(std::string_view program) {
    gProgram = std::string(program);
    if (const int copy = ::dup(STDERR_FILENO); copy >= 0) {
        gReportFd = copy;
    }
    std::set_terminate(ReportUncaught);
}

void FuzzReport::Broken(const std::string& promise, std::string_view input) {
    // Short inputs are shown whole; the kept crash file holds every byte of any input.
    constexpr std::size_t kShown = 512;
    const std::string_view shown = input.substr(0, kShown);
    Write(fmt::format("{}: {}\n  input ({} bytes){}: {}\n", gProgram, promise, input.size(),
                      input.size() > kShown ? ", first 512" : "", shown));
    std::abort();
}

}  // namespace Pellworth::fuzz
