// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"
#include "engine/rx/ObserverList.hpp"
#include "framework/IReadOnlyReactiveEvent.hpp"

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Tamber::Reactive {

namespace detail {

// Only two, three and four values have a definition below. One value never gets here, because
// EventStorage<T> stores it bare.
template <class... Ts>
struct EventEntry;

template <class T1, class T2>
struct EventEntry<T1, T2> {
    T1 arg1{};
    T2 arg2{};
    // The tuple holds references into this entry, not copies, so it must not outlive the entry;
    // Call uses it up within one expression.
    auto Unpacked() const { return std::tie(arg1, arg2); }
};

template <class T1, class T2, class T3>
struct EventEntry<T1, T2, T3> {
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};
    auto Unpacked() const { return std::tie(arg1, arg2, arg3); }
};

template <class T1, class T2, class T3, class T4>
struct EventEntry<T1, T2, T3, T4> {
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};
    T4 arg4{};
    auto Unpacked() const { return std::tie(arg1, arg2, arg3, arg4); }
};

template <class... Ts>
struct EventStorage {
    using Entry = EventEntry<Ts...>;
    static Entry Pack(const Ts&... values) { return Entry{values...}; }
    template <class Action>
    static void Call(const Action& action, const Entry& entry) {
        std::apply(action, entry.Unpacked());
    }
};

// More specialised than the pack version, so a single value is its own Entry: Value() on an event
// of int gives an int, with no arg1 to unwrap.
template <class T>
struct EventStorage<T> {
    using Entry = T;
    // Hands back the caller's own argument; the copy is made where ReactiveEvent stores the result
    // in _value.
    static const T& Pack(const T& value) { return value; }
    template <class Action>
    static void Call(const Action& action, const T& value) {
        action(value);
    }
};

}  // namespace detail

// A signal that carries one to four values and remembers the last one. Notify always notifies,
// also with an unchanged value; a multi-value Notify is one notification of one Entry. After
// Dispose, Notify stores the value but tells nobody, and a new subscriber is not called.
template <class... Ts>
class ReactiveEvent final : public IReadOnlyReactiveEvent<Ts...>, public engine::IDisposable {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4, "an event carries one to four values");
    using Storage = detail::EventStorage<Ts...>;

public:
    using Entry = typename Storage::Entry;
    using Action = typename IReadOnlyReactiveEvent<Ts...>::Action;

    // The entry is value-initialised, so Subscribe replays something even before the first Notify,
    // such as 0 for an int.
    ReactiveEvent() = default;
    explicit ReactiveEvent(const Ts&... init) : _value(Storage::Pack(init...)) {}
    // A copy would share the observer list through its pointer, and disposing one event would
    // complete the other's subscribers.
    ReactiveEvent(const ReactiveEvent&) = delete;
    ReactiveEvent& operator=(const ReactiveEvent&) = delete;
    ~ReactiveEvent() override { Dispose(); }

    // The value is stored before anyone is told, so a subscriber that reads Value() sees the new
    // one. If a subscriber to Notify(1) calls Notify(2), Value() is 2 from then on, while the
    // outer pass still hands out its own copy, 1.
    void Notify(const Ts&... values) {
        _value = Storage::Pack(values...);
        if (!_disposed) {
            const Entry current = _value;  // a subscriber may notify again while this runs
            _observers->Notify(current);
        }
    }

    [[nodiscard]] engine::Subscription Subscribe(Action action) override {
        if (_disposed) {
            return engine::MakeSubscription([] {});
        }
        // The action is copied here, not moved, because it is called again below. Attaching first
        // puts it in the list before that call, so a Notify made from inside it finds the new
        // subscriber.
        auto subscription = Attach(action);
        if (action) {
            const Entry current = _value;
            Storage::Call(action, current);
        }
        return subscription;
    }

    [[nodiscard]] engine::Subscription SubscribeWithSkip(Action action) override {
        if (_disposed) {
            return engine::MakeSubscription([] {});
        }
        return Attach(std::move(action));
    }

    [[nodiscard]] engine::Subscription SubscribeOnceWithSkip(Action action) override {
        if (_disposed) {
            return engine::MakeSubscription([] {});
        }
        // The observer needs its own subscription, which exists only once Add has returned, so it
        // captures this holder and the holder is filled afterwards. The pointer is weak so that
        // the observer does not keep its own subscription alive.
        auto self = std::make_shared<std::weak_ptr<engine::IDisposable>>();
        auto subscription = _observers->Add(engine::Observer<Entry>{
            [self, action = std::move(action)](const Entry& entry) {
                auto own = self->lock();
                if (!own) {
                    return;
                }
                own->Dispose();  // ends before the call, so a nested Notify cannot reach it twice
                if (action) {
                    Storage::Call(action, entry);
                }
            },
            {}});
        *self = subscription;
        return subscription;
    }

    void Dispose() override {
        if (_disposed) {
            return;
        }
        // Set before completing, so a call back into the event meanwhile takes the disposed path,
        // and the destructor's later Dispose does nothing.
        _disposed = true;
        _observers->CompleteAll();
    }

    // Refers to the live storage: the next Notify changes what the reference shows, so copy the
    // entry to keep it.
    const Entry& Value() const noexcept { return _value; }

private:
    engine::Subscription Attach(Action action) {
        return _observers->Add(engine::Observer<Entry>{[action = std::move(action)](const Entry& entry) {
                                                           if (action) {
                                                               Storage::Call(action, entry);
                                                           }
                                                       },
                                                       {}});
    }

    Entry _value{};
    bool _disposed = false;
    std::shared_ptr<engine::detail::ObserverList<Entry>> _observers =
        std::make_shared<engine::detail::ObserverList<Entry>>();
};

}  // namespace Tamber::Reactive
