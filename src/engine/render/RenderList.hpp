// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// One draw: every shown instance of one mesh with one material.
struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    Material material;
    std::vector<Matrix4> instances;  // local to world, animation included
};

// A soft dark ellipse on the ground under an object.
struct BlobShadow {
    Vector3 center{0.0f};
    Vector2 radius{0.5f};  // along world x and z
    float strength = 1.0f;
};

// A camera-facing square of a particle effect.
struct Billboard {
    Vector3 position{0.0f};
    float size = 0.1f;
    Vector4 color{1.0f};
    float rotation = 0.0f;  // radians, in the screen plane
};

struct Ribbon {
    std::vector<Vector3> points;  // world space
    float width = 0.5f;
    Vector4 color{1.0f};
};

// A text standing in the world over its object ("+3" over a gate), drawn facing the screen.
struct WorldLabel {
    Vector3 position{0.0f};
    std::string text;
    Vector4 color{1.0f};
    float fontSize = 48.0f;  // points of the reference 1080 x 1920 screen, animation included
    float animation = 1.0f;  // how much its object's animation has grown or shrunk it
    std::string role = "label";
    int priority = 0;  // of two labels that would cover each other, the higher one stays
};

// What one frame shows, gathered from the scene without any GL, so that batching can be tested
// headless: meshes grouped by mesh and material, shadows, particles, ribbons and world labels.
class RenderList final {
public:
    void Collect(const Scene& scene, float time);

    const std::vector<DrawBatch>& batches() const noexcept { return _batches; }
    const std::vector<BlobShadow>& shadows() const noexcept { return _shadows; }
    const std::vector<Billboard>& billboards() const noexcept { return _billboards; }
    const std::vector<Ribbon>& ribbons() const noexcept { return _ribbons; }
    const std::vector<WorldLabel>& labels() const noexcept { return _labels; }
    std::size_t instanceCount() const noexcept;

private:
    using BatchKey = std::tuple<const Mesh*, float, float, float, float, float, float, float>;
    struct Bounds {
        Vector3 min{0.0f};
        Vector3 max{0.0f};
    };
    struct CachedBounds {
        std::weak_ptr<const Mesh> mesh;  // a freed mesh's address may come back for another one
        std::uint64_t version = 0;
        Bounds bounds;
    };

    // `labelScale` is how much the animations above have grown or shrunk the object, so that a
    // label shrinks away with the gate it stands on.
    void Visit(const GameObject& object, const Matrix4& parentWorld, float time, float labelScale);
    void AddMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material, const Matrix4& world);
    void AddShadow(const std::shared_ptr<const Mesh>& mesh, const Matrix4& world);
    const Bounds& BoundsOf(const std::shared_ptr<const Mesh>& mesh);

    std::vector<DrawBatch> _batches;
    std::map<BatchKey, std::size_t> _batchIndex;
    std::map<const Mesh*, CachedBounds> _bounds;
    std::vector<BlobShadow> _shadows;
    std::vector<Billboard> _billboards;
    std::vector<Ribbon> _ribbons;
    std::vector<WorldLabel> _labels;
};

}  // namespace engine
