// SPDX-License-Identifier: MIT
#include "engine/render/Mesh.hpp"

#include <stdexcept>

namespace engine {

// Stores a shape's arrays, filled by the setters or by a maker on first use. Each setter runs a
// pending maker first, and a change raises the version. Vertices go in before normals, colours and
// triangles, which are checked against them. _boundsKnown stays true here, so bounds() returns the
// given box without making the mesh.
Mesh::Mesh(std::string name, const Bounds bounds, Maker make)
    : _name(std::move(name)), _make(std::move(make)), _bounds(bounds) {}

void Mesh::MakeNow() const {
    const Maker make = std::move(_make);
    // A moved-from function may still hold its target; only null tells Make() that the work is
    // done.
    _make = nullptr;
    Mesh made = make();
    // Taken straight from the fields, so the maker must return a mesh that is already filled.
    _vertices = std::move(made._vertices);
    _normals = std::move(made._normals);
    _triangles = std::move(made._triangles);
    _colors = std::move(made._colors);
    _boundsKnown = false;  // the box the vertices really fill, from now on
}

std::optional<Mesh::Bounds> Mesh::bounds() const {
    if (!_boundsKnown) {
        _bounds.reset();
        if (!_vertices.empty()) {
            Bounds box{_vertices.front(), _vertices.front()};
            for (const Vector3& v : _vertices) {
                box.min = glm::min(box.min, v);
                box.max = glm::max(box.max, v);
            }
            _bounds = box;
        }
        _boundsKnown = true;
    }
    return _bounds;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    Make();
    _vertices = std::move(vertices);
    _boundsKnown = false;
    // An equal count keeps the old normals; going from 4 vertices to 6 resets all six to +y.
    if (_normals.size() != _vertices.size()) {
        _normals.assign(_vertices.size(), Vector3(0.0f, 1.0f, 0.0f));
    }
    if (_colors.size() != _vertices.size()) {
        _colors.assign(_vertices.size(), Vector4(1.0f));
    }
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    Make();
    if (normals.size() != _vertices.size()) {
        throw std::invalid_argument("a mesh needs one normal per vertex");
    }
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetColors(std::vector<Vector4> colors) {
    Make();
    if (colors.size() != _vertices.size()) {
        throw std::invalid_argument("a mesh needs one colour per vertex");
    }
    _colors = std::move(colors);
    ++_version;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    Make();
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("a mesh's triangle list needs three indices per triangle");
    }
    // Checked before the list is stored, so a bad index leaves the old triangles and version in
    // place.
    for (const std::uint32_t index : triangles) {
        if (index >= _vertices.size()) {
            throw std::invalid_argument("a mesh's triangle names a vertex it does not have");
        }
    }
    _triangles = std::move(triangles);
    ++_version;
}

}  // namespace engine
