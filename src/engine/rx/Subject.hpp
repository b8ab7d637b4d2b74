// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/Observable.hpp"
#include "engine/rx/ObserverList.hpp"

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Raised when a disposed stream is used.
class ObjectDisposedError : public std::logic_error {
public:
    explicit ObjectDisposedError(const std::string& what) : std::logic_error(what) {}
};

// A multicast stream without memory: subscribers receive only what is pushed after they subscribed.
template <class T>
class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    // After Dispose the list here is a fresh, empty one, so nobody is told of completion.
    ~Subject() { _observers->CompleteAll(); }

    void OnNext(const T& value) {
        ThrowIfDisposed();
        _observers->Notify(value);
    }

    // Delivers through `guard`, which wraps each subscriber's call (an engine error boundary).
    template <class Guard>
    void OnNextGuarded(const T& value, Guard guard) {
        ThrowIfDisposed();
        _observers->Notify(value, guard);
    }

    // Empties the list but doesn't dispose the stream: later subscribers can still join and
    // receive new values.
    void OnCompleted() {
        ThrowIfDisposed();
        _observers->CompleteAll();
    }

    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
        ThrowIfDisposed();
        return _observers->Add(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    Observable<T> AsObservable() const {
        // Weak, so that a stored Observable doesn't keep the subscribers alive after the subject
        // is gone.
        std::weak_ptr<detail::ObserverList<T>> weakObservers = _observers;
        const std::shared_ptr<const bool> disposed = _disposed;
        return Observable<T>([weakObservers, disposed](Observer<T> observer) -> Subscription {
            auto observers = weakObservers.lock();
            // The flag catches a disposed subject and the failed lock a destroyed one; both throw
            // at subscription, not when the Observable is made.
            if (*disposed || !observers) {
                throw ObjectDisposedError("The stream has been disposed.");
            }
            return observers->Add(std::move(observer));
        });
    }

    void Dispose() {
        *_disposed = true;
        _observers = std::make_shared<detail::ObserverList<T>>();  // existing subscribers stop receiving
    }

    bool isDisposed() const noexcept { return *_disposed; }
    std::size_t observerCount() const noexcept { return _observers->count(); }

private:
    void ThrowIfDisposed() const {
        if (*_disposed) {
            throw ObjectDisposedError("The stream has been disposed.");
        }
    }

    std::shared_ptr<detail::ObserverList<T>> _observers = std::make_shared<detail::ObserverList<T>>();
    std::shared_ptr<bool> _disposed = std::make_shared<bool>(false);
};

}  // namespace engine
