// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/InstanceId.hpp"
#include "engine/core/MissingReferenceError.hpp"
#include "engine/core/ObjectRegistry.hpp"

#include <concepts>
#include <cstddef>
#include <functional>

namespace engine {

// A weak reference to a scene-owned object (a game object, its transform or a component).
// It never keeps the object alive; `alive()` tells whether it still exists, and reaching through a
// dead reference raises MissingReferenceError instead of touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _id(object ? object->instanceId() : InstanceId{}) {}
    Ref(T& object) : Ref(&object) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : _object(other.get()), _id(other.instanceId()) {}

    bool alive() const noexcept { return _object != nullptr && ObjectRegistry::IsAlive(_id); }
    explicit operator bool() const noexcept { return alive(); }

    T* get() const noexcept { return alive() ? _object : nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    InstanceId instanceId() const noexcept { return _id; }

    // Identity, like the engine's own comparison: two references to the same object are equal,
    // and a reference to a destroyed object equals null.
    friend bool operator==(const Ref& a, const Ref& b) noexcept {
        if (!a.alive() || !b.alive()) {
            return a.alive() == b.alive();
        }
        return a._id == b._id;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a.alive(); }

private:
    T& Checked() const {
        if (!alive()) {
            throw MissingReferenceError("The object has been destroyed but is still being accessed.");
        }
        return *_object;
    }

    T* _object = nullptr;
    InstanceId _id;
};

}  // namespace engine
