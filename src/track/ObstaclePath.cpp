// SPDX-License-Identifier: MIT
#include "track/ObstaclePath.hpp"

#include "engine/core/Layer.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Pellworth {

engine::GameObject& ObstaclePath::Lay(engine::Scene& scene, engine::Vector3 from, engine::Vector3 to) {
    engine::GameObject& path = scene.CreateGameObject("ObstaclePath");
    path.SetLayer(engine::Layer::IgnoreRaycast);
    auto& renderer = path.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::make_shared<const engine::Mesh>(Shape(from, to)));
    renderer.SetMaterial(engine::Material{.color = kColor});
    return path;
}

engine::Mesh ObstaclePath::Shape(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 start{from.x, kHeight, from.z};
    const engine::Vector3 end{to.x, kHeight, to.z};
    const engine::Vector3 span = end - start;
    // A path of no length still shows its mark, laid across the road.
    const engine::Vector3 along = glm::length(span) > 1e-4f ? glm::normalize(span) : engine::Vector3{0, 0, 1};
    const engine::Vector3 across{along.z, 0.0f, -along.x};
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> triangles;
    // A flat rectangle around a centre, half lengths along and across the path.
    const auto rectangle = [&](engine::Vector3 centre, float halfAlong, float halfAcross) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const engine::Vector3 a = along * halfAlong;
        const engine::Vector3 c = across * halfAcross;
        vertices.insert(vertices.end(), {centre - a - c, centre - a + c, centre + a + c, centre + a - c});
        // Counter-clockwise seen from above, whichever way the path runs.
        const bool upward =
            glm::cross(vertices[first + 1] - vertices[first], vertices[first + 2] - vertices[first]).y > 0;
        if (upward) {
            triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        } else {
            triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
    };
    // The strip stops short of the marks, so that no two pieces lie on each other.
    const float length = glm::length(span);
    const float strip = length - kMarkWidth;
    if (strip > 0.0f) {
        rectangle((start + end) * 0.5f, strip * 0.5f, kWidth * 0.5f);
    }
    rectangle(start, kMarkWidth * 0.5f, kMarkLength * 0.5f);
    if (length > kMarkWidth) {
        rectangle(end, kMarkWidth * 0.5f, kMarkLength * 0.5f);
    }
    engine::Mesh mesh("obstacle_path");
    // Normals default to up.
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace Pellworth
