// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Task.hpp"
#include "framework/IDisposableAwaiter.hpp"
#include "framework/PendingOperations.hpp"

#include <memory>
#include <type_traits>
#include <vector>

namespace Tamber::Framework {

// Base of every entity and presenter. It owns what it creates (child entities, presenters,
// subscription handles, engine objects, pending operations) and disposes all of it, newest first,
// before running its own clean-up; disposing the root of the tree ends the whole game.
class BaseDisposable : public virtual engine::IDisposable {
public:
    BaseDisposable(const BaseDisposable&) = delete;
    BaseDisposable& operator=(const BaseDisposable&) = delete;
    ~BaseDisposable() override = default;

    void Dispose() override;

    // Takes ownership and hands the argument back, so creating, adopting and storing is one step.
    // After disposal it refuses (logs "disposed") and returns null.
    template <class T>
    requires std::is_base_of_v<engine::IDisposable, T> std::shared_ptr<T> AddUnsafe(
        const std::shared_ptr<T>& disposable) {
        if (!Adopt(disposable)) {
            return nullptr;
        }
        return disposable;
    }

    // Keeps a pending operation so that disposal cancels it.
    std::shared_ptr<IDisposableAwaiter> KeepOperation(const std::shared_ptr<IAwaiter>& awaiter);
    std::shared_ptr<IDisposableAwaiter> KeepOperation(engine::Task task);

    // Takes ownership of an engine object: it is destroyed when this object is disposed.
    engine::Ref<engine::GameObject> AttachComponent(engine::Ref<engine::GameObject> object);

    bool isDisposed() const noexcept { return _isDisposed; }

protected:
    BaseDisposable() = default;

    // The object's own clean-up, after everything it owns has been disposed.
    virtual void OnDispose() {}

private:
    bool Adopt(const std::shared_ptr<engine::IDisposable>& disposable);

    bool _isDisposed = false;
    std::vector<std::shared_ptr<engine::IDisposable>> _mainThreadDisposables;
    std::vector<engine::Ref<engine::GameObject>> _engineObjects;
    PendingOperations _operations;
};

}  // namespace Tamber::Framework
