// SPDX-License-Identifier: MIT
#include "framework/DisposableAwaiter.hpp"

#include <utility>

namespace Tamber::Framework {

// Makes a plain awaiter cancellable through a flag shared with the wrapped continuation. The
// lambda holds its own pointer to the flag, so it can still read it, and do nothing, after the
// adapter is gone.
void DisposableAwaiter::OnCompleted(std::function<void()> continuation) {
    _inner->OnCompleted([alive = _alive, continuation = std::move(continuation)] {
        if (*alive) {
            continuation();
        }
    });
}

std::shared_ptr<IDisposableAwaiter> AsDisposable(const std::shared_ptr<IAwaiter>& awaiter) {
    if (auto disposable = std::dynamic_pointer_cast<IDisposableAwaiter>(awaiter)) {
        return disposable;
    }
    return std::make_shared<DisposableAwaiter>(awaiter);
}

}  // namespace Tamber::Framework
