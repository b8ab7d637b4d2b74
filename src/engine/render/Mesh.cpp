/*
 * Replaces a mesh's arrays while keeping normals and colours exactly as long as the vertex list.
 * Vertices go in first, because the other setters check against them. A rejected array throws
 * before anything is stored, so the old data and the version stay as they were.
 */
#include "engine/render/Mesh.hpp"

#include <stdexcept>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    // Vertices that move without changing in number keep their normals and colours; a new count
    // resets both to the defaults.
    if (_normals.size() != _vertices.size()) {
        _normals.assign(_vertices.size(), Vector3(0.0f, 1.0f, 0.0f));
    }
    if (_colors.size() != _vertices.size()) {
        _colors.assign(_vertices.size(), Vector4(1.0f));
    }
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (normals.size() != _vertices.size()) {
        throw std::invalid_argument("a mesh needs one normal per vertex");
    }
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetColors(std::vector<Vector4> colors) {
    if (colors.size() != _vertices.size()) {
        throw std::invalid_argument("a mesh needs one colour per vertex");
    }
    _colors = std::move(colors);
    ++_version;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("a mesh's triangle list needs three indices per triangle");
    }
    for (const std::uint32_t index : triangles) {
        if (index >= _vertices.size()) {
            throw std::invalid_argument("a mesh's triangle names a vertex it does not have");
        }
    }
    _triangles = std::move(triangles);
    ++_version;
}

}  // namespace engine
