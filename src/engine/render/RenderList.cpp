// SPDX-License-Identifier: MIT
#include "engine/render/RenderList.hpp"

#include "engine/render/AnimationPoses.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LabelRole.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleEffects.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Shadows fall on the road's surface; whatever floats higher than this casts none.
constexpr float kGroundHeight = 0.0f;
constexpr float kHighestShadowCaster = 4.0f;
// Flat things (the ground, markings) cast no shadow.
constexpr float kFlattestShadowCaster = 0.05f;
// How far a bottom may reach below the ground and still cast: a box down to -0.05 does, one down
// to -0.2 does not.
constexpr float kSunkDepth = 0.1f;
// An animation that has shrunk an object below this has made it disappear.
constexpr float kVanishedScale = 0.01f;

// Scales a point first, then rotates it, then moves it, as each matrix is multiplied in from the
// right.
Matrix4 LocalMatrix(const Transform& transform) {
    Matrix4 local = glm::translate(Matrix4(1.0f), transform.localPosition());
    local *= glm::mat4_cast(transform.localRotation());
    return glm::scale(local, transform.localScale());
}

}  // namespace

std::size_t RenderList::instanceCount() const noexcept {
    std::size_t count = 0;
    for (const DrawBatch& batch : _batches) {
        count += batch.instances.size();
    }
    return count;
}

// Rebuilds the frame's lists by walking the scene from its roots with Visit, then tidies what is
// kept between frames: the batches, their index and the cached bounds.
void RenderList::Collect(const Scene& scene, float time) {
    // Batches keep their storage from frame to frame; empty ones are dropped below.
    for (DrawBatch& batch : _batches) {
        batch.instances.clear();
    }
    _shadows.clear();
    _billboards.clear();
    _ribbons.clear();
    _labels.clear();
    for (const GameObject* root : scene.rootObjects()) {
        Visit(*root, Matrix4(1.0f), time, 1.0f);
    }
    // Tested first so that the index is rebuilt only in a frame where some batch ran empty.
    if (std::any_of(_batches.begin(), _batches.end(), [](const DrawBatch& b) { return b.instances.empty(); })) {
        std::erase_if(_batches, [](const DrawBatch& b) { return b.instances.empty(); });
        // The index maps keys to positions, and erasing shifts them: when batch 1 of three goes,
        // batch 2 becomes batch 1.
        _batchIndex.clear();
        for (std::size_t i = 0; i < _batches.size(); ++i) {
            const DrawBatch& b = _batches[i];
            const Material& m = b.material;
            _batchIndex.emplace(BatchKey{b.mesh.get(), m.color.r, m.color.g, m.color.b, m.color.a, m.emissive.r,
                                         m.emissive.g, m.emissive.b},
                                i);
        }
    }
    // The cache refers to meshes weakly, so it does not keep them alive; entries whose mesh is
    // gone are dropped here.
    std::erase_if(_bounds, [](const auto& entry) { return entry.second.mesh.expired(); });
}

// Adds an object and its subtree to the lists, depth first. `world` and `labelScale` build up on
// the way down, so a child inherits its parent's transform, animated pose and label size.
void RenderList::Visit(const GameObject& object, const Matrix4& parentWorld, float time, float labelScale) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // The user interface is drawn on its own, on top of the world.
    if (object.GetComponent<Canvas>()) {
        // Returning here leaves out the canvas's children too.
        return;
    }
    const Transform& transform = object.transform();
    Matrix4 world = parentWorld * LocalMatrix(transform);
    if (const auto* animator = object.GetComponent<Animator>(); animator && animator->enabled()) {
        const Matrix4 pose = AnimationPoses::Pose(*animator, time);
        // The determinant is the pose's volume factor and its cube root the mean scale: halving
        // every axis gives 0.125 and so 0.5. The absolute value lets a mirrored pose count by its
        // size.
        labelScale *= std::cbrt(std::abs(glm::determinant(glm::mat3(pose))));
        // The scale includes the animated ancestors', so 0.1 under 0.05 gives 0.005 and vanishes.
        // A pose flattened to nothing along a single axis does too, as its determinant is 0.
        if (labelScale < kVanishedScale) {
            return;  // shrunk away: nothing of it or under it shows
        }
        // Multiplied on the right, the pose acts in the object's own frame, before its placement
        // in the world.
        world *= pose;
    }
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        // The first matching cast wins, so a type derived from one tested here needs its own test
        // placed ahead of its base's.
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            if (renderer->mesh() && !renderer->mesh()->empty()) {
                AddMesh(renderer->mesh(), renderer->material(), world);
                AddShadow(renderer->mesh(), world);
            }
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
            if (particles->isPlaying()) {
                // The id gives the effect its seed: index 3 with generation 2 makes 23759. While
                // the id stays the same, the particles keep their pattern from frame to frame, and
                // other systems get other seeds.
                const InstanceId id = particles->instanceId();
                ParticleEffects::Emit(particles->effect(), Vector3(world * Vector4(particles->offset(), 1.0f)),
                                      time - particles->startTime(), particles->duration(), particles->loop(),
                                      id.index * 7919u + id.generation, _billboards);
            }
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(component.get())) {
            if (line->positionCount() >= 2) {
                // The ribbon has its own copy of the points, so moving them into world space
                // leaves the component's untouched.
                Ribbon ribbon{line->positions(), line->width(), line->color()};
                if (!line->useWorldSpace()) {
                    for (Vector3& point : ribbon.points) {
                        point = Vector3(world * Vector4(point, 1.0f));
                    }
                }
                _ribbons.push_back(std::move(ribbon));
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (!text->text().empty() && text->color().a > 0.0f) {
                // The fourth column of the matrix is its translation, so the label sits at the
                // object's origin. The text shrinks with the animation, but not with the
                // transform's own scale.
                WorldLabel label{Vector3(world[3]), text->text(), text->color(), text->fontSize() * labelScale,
                                 labelScale};
                if (const auto* role = object.GetComponent<LabelRole>()) {
                    label.role = role->role();
                    label.priority = role->priority();
                }
                _labels.push_back(std::move(label));
            }
        }
    }
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        Visit(transform.GetChild(i).gameObject(), world, time, labelScale);
    }
}

void RenderList::AddMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material, const Matrix4& world) {
    // Colours are compared as exact floats, so even a tiny difference puts two renderers in
    // separate batches.
    const BatchKey key{mesh.get(),       material.color.r,    material.color.g,    material.color.b,
                       material.color.a, material.emissive.r, material.emissive.g, material.emissive.b};
    auto it = _batchIndex.find(key);
    if (it == _batchIndex.end() || _batches[it->second].mesh != mesh) {
        if (it != _batchIndex.end()) {
            _batchIndex.erase(it);  // a freed mesh's address, now another mesh's
        }
        // The size before the push is the position the new batch will take.
        it = _batchIndex.emplace(key, _batches.size()).first;
        _batches.push_back({mesh, material, {}});
    }
    _batches[it->second].instances.push_back(world);
}

const RenderList::Bounds& RenderList::BoundsOf(const std::shared_ptr<const Mesh>& mesh) {
    CachedBounds& cached = _bounds[mesh.get()];
    // A new entry has an empty weak pointer, which never equals a live mesh, so the first call
    // fills it. Later the box is worked out again only if the address has passed to another mesh
    // or the version has changed.
    if (cached.mesh.lock() != mesh || cached.version != mesh->version()) {
        // A mesh not made yet knows its box; where nothing is drawn it is never made.
        const auto box = mesh->bounds();
        const Bounds bounds = box ? Bounds{box->min, box->max} : Bounds{};
        cached = CachedBounds{mesh, mesh->version(), bounds};
    }
    return cached.bounds;
}

void RenderList::AddShadow(const std::shared_ptr<const Mesh>& mesh, const Matrix4& world) {
    const Bounds& local = BoundsOf(mesh);
    // The world box of the mesh's box: centre plus the absolute axes scaled by the half extents.
    const Vector3 centre = Vector3(world * Vector4((local.min + local.max) * 0.5f, 1.0f));
    const Vector3 half = (local.max - local.min) * 0.5f;
    // Absolute values make this hold for turned boxes: half extents of 1 turned 45 degrees about y
    // reach 0.71 + 0.71 = 1.41 along x.
    const Vector3 extent = glm::abs(Vector3(world[0])) * half.x + glm::abs(Vector3(world[1])) * half.y +
                           glm::abs(Vector3(world[2])) * half.z;
    const float bottom = centre.y - extent.y;
    // The ground itself and whatever is sunk into it cast nothing.
    if (extent.y * 2.0f < kFlattestShadowCaster || bottom > kHighestShadowCaster ||
        bottom < kGroundHeight - kSunkDepth) {
        return;
    }
    // A bottom slightly below the ground counts as resting on it.
    const float lift = std::max(bottom - kGroundHeight, 0.0f);
    // The shadow fades and widens with height: a lift of 1 gives strength 0.75 and a size factor
    // of 1.35, and at a lift of 4 the strength is 0.
    const float strength = std::clamp(1.0f - lift / kHighestShadowCaster, 0.0f, 1.0f);
    _shadows.push_back(
        {Vector3(centre.x, kGroundHeight, centre.z), Vector2(extent.x, extent.z) * (1.15f + 0.2f * lift), strength});
}

}  // namespace engine
