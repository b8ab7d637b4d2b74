// SPDX-License-Identifier: MIT
#include "framework/BaseDisposable.hpp"

#include "engine/core/DescribeException.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/DisposableAwaiter.hpp"
#include "framework/TaskAwaiter.hpp"

#include <fmt/format.h>

#include <exception>
#include <utility>
#include <vector>

namespace Tamber::Framework {

// Ends an owner together with what it has taken in through AddUnsafe, KeepOperation and
// AttachComponent. Dispose cancels the pending operations, disposes the adopted objects from last
// to first, runs OnDispose, and then destroys the engine objects in the order they were attached.
// The flag goes up before any of this, so a nested Dispose returns at once and the other methods
// refuse newcomers during the teardown.
void BaseDisposable::Dispose() {
    if (_isDisposed) {
        return;
    }
    _isDisposed = true;

    _operations.CancelAll();

    // Adopt refuses once the flag is up, so a Dispose called from this loop can't grow the vector
    // and invalidate its iterators.
    for (auto it = _mainThreadDisposables.rbegin(); it != _mainThreadDisposables.rend(); ++it) {
        if (*it) {
            (*it)->Dispose();
        }
    }
    _mainThreadDisposables.clear();

    // An exception from OnDispose is logged and stops here, so the engine objects below are still
    // destroyed and the caller's own teardown goes on.
    try {
        OnDispose();
    } catch (...) {
        engine::Log::Info(fmt::format("This exception can be ignored. Disposable of {}: {}",
                                      engine::ShortTypeName(typeid(*this)),
                                      engine::DescribeException(std::current_exception(), true)));
    }

    for (const auto& object : _engineObjects) {
        if (object) {
            engine::Destroy(object);
        }
    }
}

bool BaseDisposable::Adopt(const std::shared_ptr<engine::IDisposable>& disposable) {
    if (_isDisposed) {
        engine::Log::Info("disposed");
        return false;
    }
    if (!disposable) {
        return false;
    }
    if (_mainThreadDisposables.empty()) {
        _mainThreadDisposables.reserve(1);
    }
    _mainThreadDisposables.push_back(disposable);
    return true;
}

std::shared_ptr<IDisposableAwaiter> BaseDisposable::KeepOperation(const std::shared_ptr<IAwaiter>& awaiter) {
    if (_isDisposed) {
        engine::Log::Info("disposed");
        return nullptr;
    }
    if (!awaiter) {
        engine::Log::Info("can't keep null operation");
        return nullptr;
    }
    auto disposable = AsDisposable(awaiter);
    // An operation that has already ended has nothing to cancel, so it goes back to the caller
    // without being filed.
    if (disposable->IsCompleted()) {
        return disposable;
    }
    _operations.Add(disposable);
    return disposable;
}

std::shared_ptr<IDisposableAwaiter> BaseDisposable::KeepOperation(engine::Task task) {
    if (_isDisposed) {
        engine::Log::Info("disposed");
        return nullptr;  // dropping the task cancels it: nothing may run for a disposed owner
    }
    if (!task.valid()) {
        engine::Log::Info("can't keep null operation");
        return nullptr;
    }
    // The name has to be set before the task is moved away below; typeid of *this gives the
    // derived class, not this base.
    task.SetOwnerName(engine::ShortTypeName(typeid(*this)));
    auto awaiter = AsDisposable(std::move(task));
    if (awaiter->IsCompleted()) {
        return awaiter;
    }
    _operations.Add(awaiter);
    return awaiter;
}

engine::Ref<engine::GameObject> BaseDisposable::AttachComponent(engine::Ref<engine::GameObject> object) {
    if (_isDisposed) {
        engine::Log::Info("disposed");
        return nullptr;
    }
    if (!object) {
        engine::Log::Info("can't add null object");
        return nullptr;
    }
    if (_engineObjects.empty()) {
        _engineObjects.reserve(1);
    }
    _engineObjects.push_back(object);
    return object;
}

}  // namespace Tamber::Framework
