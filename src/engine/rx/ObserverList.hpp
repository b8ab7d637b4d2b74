#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/rx/Observer.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine::detail {

// The subscribers of one subject or property, called synchronously in the order they subscribed.
// Subscribing or detaching inside a notification is safe: a new subscriber waits for the next
// notification, a detached one is not called again, even later in the same notification.
template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    Subscription Add(Observer<T> observer) {
        const std::uint64_t id = _nextId++;
        _entries.push_back(Entry{id, std::make_shared<const Observer<T>>(std::move(observer)), true});
        std::weak_ptr<ObserverList> weakSelf = this->shared_from_this();
        return MakeSubscription([weakSelf, id] {
            if (auto self = weakSelf.lock()) {
                self->Remove(id);
            }
        });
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
                if (--list._notifyDepth == 0 && list._hasRemoved) {
                    list.Compact();
                }
            }
        } depthGuard{*this};
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].active || !_entries[i].observer->onNext) {
                continue;
            }
            // Hold the observer: the call may subscribe others (moving the vector) or detach itself.
            const std::shared_ptr<const Observer<T>> observer = _entries[i].observer;
            if constexpr (std::is_same_v<Guard, std::nullptr_t>) {
                observer->onNext(value);
            } else {
                guard([&] { observer->onNext(value); });
            }
        }
    }

    void CompleteAll() {
        std::vector<Entry> completed;
        completed.reserve(_entries.size());
        for (Entry& entry : _entries) {
            if (entry.active) {
                completed.push_back(entry);
            }
        }
        // A subscriber may complete the stream while a notification walks the entries: they must
        // stay in place (only switched off) until that walk is over.
        if (_notifyDepth > 0) {
            for (Entry& entry : _entries) {
                entry.active = false;
            }
            _hasRemoved = !_entries.empty();
        } else {
            _entries.clear();
        }
        for (auto& entry : completed) {
            if (entry.active && entry.observer->onCompleted) {
                entry.observer->onCompleted();
            }
        }
    }

    std::size_t count() const noexcept {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) { return entry.active; }));
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<const Observer<T>> observer;
        bool active;
    };

    void Remove(std::uint64_t id) {
        // Ids only grow, so the entries stay sorted by id.
        const auto found = std::lower_bound(_entries.begin(), _entries.end(), id,
                                            [](const Entry& entry, std::uint64_t wanted) { return entry.id < wanted; });
        if (found == _entries.end() || found->id != id) {
            return;
        }
        if (_notifyDepth > 0) {
            found->active = false;
            _hasRemoved = true;
        } else {
            _entries.erase(found);
        }
    }

    void Compact() {
        std::erase_if(_entries, [](const Entry& entry) { return !entry.active; });
        _hasRemoved = false;
    }

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    int _notifyDepth = 0;
    bool _hasRemoved = false;
};

}  // namespace engine::detail
