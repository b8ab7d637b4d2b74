// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/rx/Observer.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::detail {

// The subscribers of one subject or property, called synchronously in the order they subscribed.
// Subscribing or detaching inside a notification is safe: a new subscriber waits for the next
// notification, a detached one is not called again, even later in the same notification.
template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    // Thousands of cars subscribe to one trigger and leave with their level: both ends cost the
    // same however many others are subscribed.
    Subscription Add(Observer<T> observer) {
        auto node = std::make_shared<Node>(std::move(observer));
        _entries.push_back(node);
        return std::make_shared<Handle>(this->weak_from_this(), node);
    }

    // `guard` (optional) wraps each call, so that a frame-driven stream can stop a failing
    // subscriber's error at the engine boundary instead of skipping the others.
    template <class Guard = std::nullptr_t>
    void Notify(const T& value, Guard guard = nullptr) {
        const auto self = this->shared_from_this();  // a subscriber may drop the last owner
        ++_notifyDepth;
        struct DepthGuard {
            ObserverList& list;
            ~DepthGuard() {
                if (--list._notifyDepth == 0) {
                    list.CompactIfSparse();
                }
            }
        } depthGuard{*this};
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i]->active || !_entries[i]->observer.onNext) {
                continue;
            }
            // Hold the observer: the call may subscribe others (moving the vector) or detach itself.
            const std::shared_ptr<const Node> node = _entries[i];
            if constexpr (std::is_same_v<Guard, std::nullptr_t>) {
                node->observer.onNext(value);
            } else {
                guard([&] { node->observer.onNext(value); });
            }
        }
    }

    void CompleteAll() {
        std::vector<std::shared_ptr<Node>> completed;
        completed.reserve(_entries.size() - _inactive);
        for (const auto& entry : _entries) {
            if (entry->active) {
                completed.push_back(entry);
            }
        }
        // A subscriber may complete the stream while a notification walks the entries: they must
        // stay in place (only switched off) until that walk is over.
        if (_notifyDepth > 0) {
            for (const auto& entry : _entries) {
                entry->active = false;
            }
            _inactive = _entries.size();
        } else {
            _entries.clear();
            _inactive = 0;
        }
        for (auto& entry : completed) {
            entry->active = false;
        }
        for (auto& entry : completed) {
            if (entry->observer.onCompleted) {
                entry->observer.onCompleted();
            }
        }
    }

    std::size_t count() const noexcept { return _entries.size() - _inactive; }

private:
    struct Node {
        explicit Node(Observer<T> given) : observer(std::move(given)) {}
        Observer<T> observer;
        bool active = true;
    };

    // The subscriber's end: detaches on Dispose or when its last copy goes.
    class Handle final : public IDisposable {
    public:
        Handle(std::weak_ptr<ObserverList> list, const std::shared_ptr<Node>& node)
            : _list(std::move(list)), _node(node) {}
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle() override { Dispose(); }

        void Dispose() override {
            const auto list = std::exchange(_list, {}).lock();
            const auto node = std::exchange(_node, {}).lock();
            if (list && node && node->active) {
                node->active = false;
                list->NoteDetached();
            }
        }

    private:
        std::weak_ptr<ObserverList> _list;
        std::weak_ptr<Node> _node;
    };

    void NoteDetached() {
        ++_inactive;
        if (_notifyDepth == 0) {
            CompactIfSparse();
        }
    }

    // Detached entries stay (switched off) until they are half the list, so that each detach
    // costs a constant share of one pass over it.
    void CompactIfSparse() {
        if (_inactive == 0 || _inactive * 2 < _entries.size()) {
            return;
        }
        std::vector<std::shared_ptr<Node>> kept;
        kept.reserve(_entries.size() - _inactive);
        for (auto& entry : _entries) {
            if (entry->active) {
                kept.push_back(std::move(entry));
            }
        }
        const std::vector<std::shared_ptr<Node>> dropped = std::exchange(_entries, std::move(kept));
        _inactive = 0;
        // `dropped` ends only now that the list is whole again: an observer's end may detach others.
    }

    std::vector<std::shared_ptr<Node>> _entries;
    std::size_t _inactive = 0;  // entries switched off and not yet erased
    int _notifyDepth = 0;
};

}  // namespace engine::detail
