// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"
#include "engine/rx/Observer.hpp"
#include "engine/rx/Subject.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"

namespace Tamber::Reactive {

// A signal without data. It never replays: a subscriber hears only signals raised after it
// subscribed. After Dispose, using it raises ObjectDisposedError.
class ReactiveTrigger final : public IReadOnlyReactiveTrigger, public engine::IDisposable {
public:
    void Notify() { _subject.OnNext(engine::Unit{}); }

    [[nodiscard]] engine::Subscription Subscribe(std::function<void()> action) override {
        return _subject.Subscribe([action = std::move(action)](const engine::Unit&) {
            if (action) {
                action();
            }
        });
    }

    void Dispose() override { _subject.Dispose(); }

private:
    engine::Subject<engine::Unit> _subject;
};

}  // namespace Tamber::Reactive
