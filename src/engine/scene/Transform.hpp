// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/InstanceId.hpp"
#include "engine/core/Math.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Placement of a game object: local position, rotation and scale relative to its parent, world
// getters and setters, and the ordered list of children.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const noexcept { return _gameObject; }
    InstanceId instanceId() const noexcept;

    Vector3 localPosition() const noexcept { return _localPosition; }
    Quaternion localRotation() const noexcept { return _localRotation; }
    Vector3 localScale() const noexcept { return _localScale; }
    void SetLocalPosition(Vector3 position) noexcept {
        _localPosition = position;
        Touch();
    }
    void SetLocalRotation(Quaternion rotation) noexcept {
        _localRotation = glm::normalize(rotation);
        Touch();
    }
    void SetLocalScale(Vector3 scale) noexcept {
        _localScale = scale;
        Touch();
    }

    // Differs from any earlier value whenever the world position, rotation or scale may have
    // changed: a local setter here or on any ancestor, or a new parent. Readers keep the last value
    // they saw and compare, so an unmoved object costs a short walk up its parents and no math.
    std::uint64_t worldStamp() const noexcept {
        std::uint64_t stamp = _stamp;
        for (const Transform* current = _parent; current; current = current->_parent) {
            stamp = current->_stamp > stamp ? current->_stamp : stamp;
        }
        return stamp;
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }

    Matrix4 localToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }

    Transform* parent() const noexcept { return _parent; }
    // Keeps the world placement by default, so reparenting never makes an object jump.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const noexcept;
    Transform& root() noexcept;

    std::size_t childCount() const noexcept { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    // Finds a descendant by a path of child names separated by '/', such as "Skin/Fire".
    Transform* Find(std::string_view path) const;
    // The same from a list of root objects: the path's first name picks the root ("Canvas/HUD").
    static GameObject* FindFromRoots(const std::vector<GameObject*>& roots, std::string_view path);

private:
    friend class GameObject;
    friend class Scene;
    friend class TemplateBuilder;
    explicit Transform(GameObject& gameObject) : _gameObject(gameObject) {}

    void DetachChild(Transform& child) noexcept;
    // Every change takes a value above all earlier ones, so the largest along the parent chain
    // grows whenever anything on that chain changes, reparenting included.
    void Touch() noexcept { _stamp = ++s_lastStamp; }

    static inline std::uint64_t s_lastStamp = 0;

    GameObject& _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale{1.0f};
    std::uint64_t _stamp = ++s_lastStamp;
};

}  // namespace engine
