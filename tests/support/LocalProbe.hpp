// SPDX-License-Identifier: MIT
#pragma once

namespace engine::test {

// A local of a coroutine or a callback that tells the test when the frame holding it is freed.
struct LocalProbe {
    explicit LocalProbe(bool& freed) : _freed(freed) {}
    LocalProbe(const LocalProbe&) = delete;
    LocalProbe& operator=(const LocalProbe&) = delete;
    ~LocalProbe() { _freed = true; }
    bool& _freed;
};

}  // namespace engine::test
