// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ObserverList.hpp"

#include <memory>
#include <utility>

namespace engine {

// An observable value: setting it notifies only on change, subscribing replays the current value
// at once, and force-notify tells everyone even when nothing changed. Shared pointers compare by
// identity, so a new record always notifies. After Dispose values are still stored but nobody is
// told, and a new subscriber receives only completion.
template <class T>
class ReactiveProperty final : public IReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : _state(std::make_shared<State>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() override { Dispose(); }

    const T& Value() const override { return _state->value; }

    void SetValue(T value) override {
        if (_state->value == value) {
            return;
        }
        SetValueAndForceNotify(std::move(value));
    }

    void SetValueAndForceNotify(T value) override {
        _state->value = std::move(value);
        if (!_state->disposed) {
            // Notify a copy: a subscriber may set the value again while this notification runs.
            const T current = _state->value;
            _state->observers->Notify(current);
        }
    }

    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext,
                                         std::function<void()> onCompleted = {}) override {
        return Subscribe(_state, Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    Observable<T> AsObservable() override {
        std::weak_ptr<State> weakState = _state;
        return Observable<T>([weakState](Observer<T> observer) -> Subscription {
            if (auto state = weakState.lock()) {
                return Subscribe(state, std::move(observer));
            }
            if (observer.onCompleted) {
                observer.onCompleted();
            }
            return MakeSubscription([] {});
        });
    }

    void Dispose() {
        if (_state->disposed) {
            return;
        }
        _state->disposed = true;
        _state->observers->CompleteAll();
    }

    std::size_t observerCount() const noexcept { return _state->observers->count(); }

private:
    struct State {
        explicit State(T initial) : value(std::move(initial)) {}
        T value;
        bool disposed = false;
        std::shared_ptr<detail::ObserverList<T>> observers = std::make_shared<detail::ObserverList<T>>();
    };

    static Subscription Subscribe(const std::shared_ptr<State>& state, Observer<T> observer) {
        if (state->disposed) {
            if (observer.onCompleted) {
                observer.onCompleted();
            }
            return MakeSubscription([] {});
        }
        auto onNext = observer.onNext;
        Subscription subscription = state->observers->Add(std::move(observer));
        if (onNext) {
            const T current = state->value;
            onNext(current);
        }
        return subscription;
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
