#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Triangles in an object's local space: positions with normals, wound counter-clockwise when seen
// from the side the normal points to. Shared between every renderer that shows the same shape.
class Mesh final {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    const std::string& name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const noexcept { return _vertices; }
    const std::vector<Vector3>& normals() const noexcept { return _normals; }
    const std::vector<std::uint32_t>& triangles() const noexcept { return _triangles; }
    // Per-vertex paint: rgb is a colour, alpha how much the material's colour tints it (1: the
    // material's colour times rgb, as for a car's body; 0: rgb as it is, as for its tyres).
    const std::vector<Vector4>& colors() const noexcept { return _colors; }

    // Normals default to +y until SetNormals gives them; every index must name a vertex.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetTriangles(std::vector<std::uint32_t> triangles);
    // Colours default to white, fully tinted, until SetColors gives them.
    void SetColors(std::vector<Vector4> colors);

    // Bumped on every change, so that a renderer knows when to upload the mesh again.
    std::uint64_t version() const noexcept { return _version; }

private:
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<std::uint32_t> _triangles;
    std::vector<Vector4> _colors;
    std::uint64_t _version = 0;
};

}  // namespace engine
