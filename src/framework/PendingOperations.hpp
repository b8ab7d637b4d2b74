// SPDX-License-Identifier: MIT
#pragma once

#include "framework/IDisposableAwaiter.hpp"

#include <cstdint>
#include <map>
#include <memory>

namespace Tamber::Framework {

// The operations an owner is waiting on, in the order they were kept. An operation leaves on its
// own when it completes; whatever is still pending when the owner goes is cancelled newest first,
// like everything else an owner disposes, so every run cancels in the same order.
class PendingOperations final {
public:
    PendingOperations() = default;
    PendingOperations(const PendingOperations&) = delete;
    PendingOperations& operator=(const PendingOperations&) = delete;
    ~PendingOperations() = default;

    void Add(const std::shared_ptr<IDisposableAwaiter>& operation);
    // Disposes every pending operation, newest first; operations kept meanwhile are cancelled too.
    void CancelAll();

    std::size_t size() const noexcept { return _operations ? _operations->size() : 0; }

private:
    using Table = std::map<std::uint64_t, std::shared_ptr<IDisposableAwaiter>>;

    // Shared only so that a completion can find out, through a weak pointer, whether the table
    // still exists; only this object holds it.
    std::shared_ptr<Table> _operations;
    std::uint64_t _nextKey = 0;
};

}  // namespace Tamber::Framework
