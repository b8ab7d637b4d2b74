// SPDX-License-Identifier: MIT
#include "framework/PendingOperations.hpp"

#include <utility>

namespace Tamber::Framework {

void PendingOperations::Add(const std::shared_ptr<IDisposableAwaiter>& operation) {
    if (!_operations) {
        _operations = std::make_shared<Table>();
    }
    const std::uint64_t key = _nextKey++;
    _operations->emplace(key, operation);
    // The caller may hold the operation longer than its owner lives, so the completion reaches the
    // table only if it still exists.
    std::weak_ptr<Table> table = _operations;
    operation->OnCompleted([table, key] {
        if (const auto operations = table.lock()) {
            operations->erase(key);
        }
    });
}

void PendingOperations::CancelAll() {
    // Taken out first: an operation that ends, or a new one kept, while another is disposed must
    // find no table to change under this loop.
    while (const auto operations = std::exchange(_operations, nullptr)) {
        const Table pending = std::move(*operations);
        operations->clear();
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            it->second->Dispose();
        }
    }
}

}  // namespace Tamber::Framework
