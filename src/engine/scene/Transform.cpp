// SPDX-License-Identifier: MIT
#include "engine/scene/Transform.hpp"

#include "engine/scene/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace engine {

// Derives world placement on demand by recursing up the parent chain; no world value is stored.
// World setters convert their argument into the parent's space, write the local field and call
// Touch so that worldStamp grows. SetParent changes the child's parent pointer and the parents'
// child lists together, and the name lookups walk down those lists.
InstanceId Transform::instanceId() const noexcept { return _gameObject.instanceId(); }

Vector3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

Quaternion Transform::rotation() const {
    return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale it
// only approximates what localToWorldMatrix does.
Vector3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::SetPosition(Vector3 position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    Touch();
}

void Transform::SetRotation(Quaternion rotation) {
    const Quaternion normalized = glm::normalize(rotation);
    // Undoes the parent's rotation, so that parent times local gives the requested one: with the
    // parent at 90 degrees and 120 wanted about the same axis, 30 is stored.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * normalized) : normalized;
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1.0f), _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const Vector3 inParent = _localPosition + _localRotation * (_localScale * localPoint);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Reverses TransformPoint from the root down: ancestors are undone first, then this offset,
// rotation and scale. With offset 10, scale 2 and no rotation, 14 gives (14 - 10) / 2 = 2.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // A zero scale axis has no inverse; leave that coordinate at 0 rather than produce infinities.
    const auto divide = [](float value, float scale) { return scale == 0.0f ? 0.0f : value / scale; };
    return {divide(unrotated.x, _localScale.x), divide(unrotated.y, _localScale.y), divide(unrotated.z, _localScale.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // A cycle would make walks up the parents endless; throwing here leaves both trees unchanged.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        throw std::invalid_argument("A transform cannot become a child of itself or of its descendants.");
    }
    // Read before relinking, because these getters go through _parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    if (_parent) {
        _parent->DetachChild(*this);
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = _parent ? _parent->lossyScale() : Vector3(1.0f);
        // World scale 6 under a parent scale of 2 stores 3; a zero parent axis stores the world
        // value itself.
        const auto divide = [](float value, float scale) { return scale == 0.0f ? value : value / scale; };
        _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }
    // Needed even when the local values stay: the new ancestors may carry older stamps than the
    // former ones.
    Touch();
    _gameObject.OnParentChanged();
}

bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* current = this; current; current = current->_parent) {
        if (current == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::root() noexcept {
    Transform* current = this;
    while (current->_parent) {
        current = current->_parent;
    }
    return *current;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _children.size()) {
        throw std::out_of_range("Transform child index out of bounds.");
    }
    return *_children[index];
}

// Roots may share a name: one that lacks the rest of the path is passed over and the next is
// tried.
GameObject* Transform::FindFromRoots(const std::vector<GameObject*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (Transform* found = root->transform().Find(path.substr(slash + 1))) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

// An empty path gives this transform. The first child with a matching name is taken without
// backtracking, so with two children "A", the path "A/B" fails if only the second holds "B".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const auto found = std::find_if(current->_children.begin(), current->_children.end(),
                                        [name](const Transform* child) { return child->gameObject().name() == name; });
        if (found == current->_children.end()) {
            return nullptr;
        }
        current = *found;
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChild(Transform& child) noexcept {
    // From the back: a tree is freed children last to first, so each one is found at once even
    // under a parent of thousands.
    const auto found = std::find(_children.rbegin(), _children.rend(), &child);
    if (found != _children.rend()) {
        // base() of a reverse iterator points one element further on, hence the step: erasing B
        // from [A, B, C], base() alone would name C. The other children keep their order.
        _children.erase(std::next(found).base());
    }
}

}  // namespace engine
