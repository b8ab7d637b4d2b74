#include "engine/render/ProceduralMeshes.hpp"

#include <functional>
#include <map>

namespace engine {

namespace {

using Maker = std::function<Mesh()>;

const std::map<std::string, Maker, std::less<>>& Makers() {
    static const std::map<std::string, Maker, std::less<>> makers{
        {"box", [] { return ProceduralMeshes::Box(); }},
        {"plane", [] { return ProceduralMeshes::Plane(1.0f, 1.0f); }},
        // Boxes until each shape gets its own low-poly model; the names are what templates use.
        {"cylinder", [] { return ProceduralMeshes::Box(); }},
        {"car", [] { return ProceduralMeshes::Box(); }},
        {"gate_arch", [] { return ProceduralMeshes::Box(); }},
        {"cone", [] { return ProceduralMeshes::Box(); }},
        {"barrier", [] { return ProceduralMeshes::Box(); }},
        {"pallet", [] { return ProceduralMeshes::Box(); }},
        {"container", [] { return ProceduralMeshes::Box(); }},
        {"wood_pile", [] { return ProceduralMeshes::Box(); }},
        {"coin", [] { return ProceduralMeshes::Box(); }},
        {"home", [] { return ProceduralMeshes::Box(); }},
        {"finish_arch", [] { return ProceduralMeshes::Box(); }},
    };
    return makers;
}

}  // namespace

std::shared_ptr<const Mesh> ProceduralMeshes::Find(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made;
    if (const auto it = made.find(name); it != made.end()) {
        return it->second;
    }
    const auto maker = Makers().find(name);
    if (maker == Makers().end()) {
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(maker->second());
    mesh->SetName(std::string(name));
    made.emplace(std::string(name), mesh);
    return mesh;
}

std::string ProceduralMeshes::NameList() {
    std::string list;
    for (const auto& [name, maker] : Makers()) {
        list += list.empty() ? name : ", " + name;
    }
    return list;
}

Mesh ProceduralMeshes::Box() {
    Mesh mesh;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> triangles;
    // Each face: its normal n and two axes u, v with u × v = n, so the winding faces outwards.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        const Vector3 n = face[0];
        const Vector3 u = face[1];
        const Vector3 v = face[2];
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
            vertices.push_back(0.5f * (n + a * u + b * v));
            normals.push_back(n);
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetTriangles(std::move(triangles));
    return mesh;
}

Mesh ProceduralMeshes::Plane(float width, float depth) {
    Mesh mesh;
    const float x = width / 2.0f;
    const float z = depth / 2.0f;
    mesh.SetVertices({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

}  // namespace engine
