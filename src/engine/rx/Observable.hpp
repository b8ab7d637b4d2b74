// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/rx/Observer.hpp"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

// A stream that can be subscribed to, with the few operators the game uses: skip, take-first and
// filter. Subscribing returns a scoped handle (see Subscription).
template <class T>
class Observable {
public:
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext,
                                         std::function<void()> onCompleted = {}) const {
        return _subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }
    [[nodiscard]] Subscription Subscribe(Observer<T> observer) const { return _subscribe(std::move(observer)); }

    // Drops the first `count` values.
    Observable Skip(int count) const {
        return Observable([source = _subscribe, count](Observer<T> downstream) {
            // Shared, because copies of a std::function copy its captures and must still count
            // down together. With count 2 and values 5, 6, 7 it goes 2, 1, 0 and only 7 passes; a
            // count of 0 or less passes everything.
            auto remaining = std::make_shared<int>(count);
            return source(Observer<T>{[remaining, onNext = std::move(downstream.onNext)](const T& value) {
                                          if (*remaining > 0) {
                                              --*remaining;
                                          } else if (onNext) {
                                              onNext(value);
                                          }
                                      },
                                      std::move(downstream.onCompleted)});
        });
    }

    // Passes only the values that satisfy `predicate`.
    Observable Where(std::function<bool(const T&)> predicate) const {
        return Observable([source = _subscribe, predicate = std::move(predicate)](Observer<T> downstream) {
            return source(Observer<T>{[predicate, onNext = std::move(downstream.onNext)](const T& value) {
                                          // The predicate runs for each value, even when the
                                          // observer has no onNext.
                                          if (predicate(value) && onNext) {
                                              onNext(value);
                                          }
                                      },
                                      std::move(downstream.onCompleted)});
        });
    }

    // Passes the first value, then completes and detaches from the source.
    Observable First() const {
        return Observable([source = _subscribe](Observer<T> downstream) -> Subscription {
            // Owned by the handle returned below. The callbacks given to the source hold it
            // weakly: a strong pointer would form a cycle, since the state owns the upstream
            // subscription and that may own the callbacks.
            struct State {
                Observer<T> downstream;
                Subscription upstream;
                bool finished = false;
            };
            auto state = std::make_shared<State>();
            state->downstream = std::move(downstream);
            std::weak_ptr<State> weakState = state;
            const auto finish = [weakState] {
                auto locked = weakState.lock();
                if (!locked || locked->finished) {
                    return;
                }
                // Set before onCompleted runs, so a value or completion that arrives from inside
                // that call is ignored and completion is sent once.
                locked->finished = true;
                if (locked->downstream.onCompleted) {
                    locked->downstream.onCompleted();
                }
                // Detach only after the call: the source may be notifying right now.
                if (auto kept = std::move(locked->upstream)) {
                    kept->Dispose();
                }
            };
            auto upstream = source(Observer<T>{[weakState, finish](const T& value) {
                                                   auto locked = weakState.lock();
                                                   if (!locked || locked->finished) {
                                                       return;
                                                   }
                                                   if (locked->downstream.onNext) {
                                                       locked->downstream.onNext(value);
                                                   }
                                                   finish();
                                               },
                                               finish});
            // A source such as ReactiveProperty calls onNext during its own Subscribe. Then finish
            // has run while state->upstream was still empty and had nothing to detach, so the
            // handle just received is disposed here.
            if (state->finished) {
                upstream->Dispose();  // the source replayed a value while we subscribed
            } else {
                state->upstream = std::move(upstream);
            }
            return MakeSubscription([state] {
                // Marking the state finished makes a detached subscriber receive neither a value
                // nor completion, even if the source is in the middle of notifying.
                state->finished = true;
                if (auto kept = std::move(state->upstream)) {
                    kept->Dispose();
                }
            });
        });
    }

private:
    SubscribeFunction _subscribe;
};

}  // namespace engine
