// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace Pellworth::fuzz {

// Where a fuzz program tells what it found. The game logs a line for many bad inputs, so the runs
// close stderr (-close_fd_mask=2); the report keeps its own copy of it, so a broken promise or an
// exception nobody catches is still told in words next to libFuzzer's and the sanitizers' reports.
class FuzzReport final {
public:
    FuzzReport() = delete;

    // From LLVMFuzzerInitialize, which runs before libFuzzer closes stderr.
    static void Open(std::string_view program);

    // Names the promise the input broke and stops the run, so that libFuzzer keeps the input.
    [[noreturn]] static void Broken(const std::string& promise, std::string_view input);
};

}  // namespace Pellworth::fuzz
