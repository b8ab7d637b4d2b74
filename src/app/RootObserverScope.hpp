// SPDX-License-Identifier: MIT
#pragma once

#include "model/IRootObserver.hpp"

#include <memory>
#include <utility>

namespace Pellworth {

// The span of a root that an outside observer may watch. The root keeps it as its last member, so
// the watch starts once the shared values exist and ends before any of them is freed, also when
// building the root throws half way.
class RootObserverScope final {
public:
    RootObserverScope(std::shared_ptr<IRootObserver> observer, RootEntity& root) : _observer(std::move(observer)) {
        if (_observer) {
            _observer->OnSharedValuesCreated(root);
        }
    }
    ~RootObserverScope() {
        if (_observer) {
            _observer->OnRootGone();
        }
    }
    RootObserverScope(const RootObserverScope&) = delete;
    RootObserverScope& operator=(const RootObserverScope&) = delete;

private:
    std::shared_ptr<IRootObserver> _observer;
};

}  // namespace Pellworth
