// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Triangles in an object's local space: positions with normals, wound counter-clockwise when seen
// from the side the normal points to. Shared between every renderer that shows the same shape.
// A mesh may be made on first use of its triangles: a run without a window never draws, so it
// never pays for a large shape, while its bounds are known from the start.
class Mesh final {
public:
    // The box the vertices fill, in local space.
    struct Bounds {
        Vector3 min{0.0f};
        Vector3 max{0.0f};
    };
    using Maker = std::function<Mesh()>;

    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}
    // Made by `make` when its vertices, normals, triangles or colours are first read or changed;
    // until then `bounds` stands for the box the made vertices fill, and the mesh is not empty.
    Mesh(std::string name, Bounds bounds, Maker make);

    const std::string& name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const {
        Make();
        return _vertices;
    }
    const std::vector<Vector3>& normals() const {
        Make();
        return _normals;
    }
    const std::vector<std::uint32_t>& triangles() const {
        Make();
        return _triangles;
    }
    // Per-vertex paint: rgb is a colour, alpha how much the material's colour tints it (1: the
    // material's colour times rgb, as for a car's body; 0: rgb as it is, as for its tyres).
    const std::vector<Vector4>& colors() const {
        Make();
        return _colors;
    }
    // No triangles to draw; asks nothing of a mesh not made yet.
    bool empty() const noexcept { return !_make && _triangles.empty(); }
    // The box of the vertices, none when there are none; asks nothing of a mesh not made yet.
    std::optional<Bounds> bounds() const;
    // Whether the triangles exist yet (a mesh made on first use that nothing has read is not).
    bool made() const noexcept { return !_make; }

    // Normals default to +y until SetNormals gives them; every index must name a vertex.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetTriangles(std::vector<std::uint32_t> triangles);
    // Colours default to white, fully tinted, until SetColors gives them.
    void SetColors(std::vector<Vector4> colors);

    // Bumped on every change, so that a renderer knows when to upload the mesh again. Making a
    // mesh on first use is no change: it is the shape it always stood for.
    std::uint64_t version() const noexcept { return _version; }

private:
    void Make() const {
        if (_make) {
            MakeNow();
        }
    }
    void MakeNow() const;

    std::string _name;
    // Mutable: reading a mesh made on first use makes it. Meshes are read on the game's thread only.
    mutable Maker _make;
    mutable std::vector<Vector3> _vertices;
    mutable std::vector<Vector3> _normals;
    mutable std::vector<std::uint32_t> _triangles;
    mutable std::vector<Vector4> _colors;
    // Worked out on first ask after the vertices change; given for a mesh made on first use.
    mutable std::optional<Bounds> _bounds;
    mutable bool _boundsKnown = true;
    std::uint64_t _version = 0;
};

}  // namespace engine
