// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// Collects flat-shaded faces for a made-up shape. Each face is turned so that its normal, and the
// winding that the renderer culls by, point away from the part's inside: callers say where
// outside is. A paint of alpha 1 takes the material's colour, alpha 0 keeps its own.
class MeshBuilder final {
public:
    // The paint that is the material's colour, as it is.
    static constexpr Vector4 kTinted{1.0f, 1.0f, 1.0f, 1.0f};

    Vector4 paint = kTinted;

    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward);
    // A planar convex quad, corners in order around it.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward);
    // Six corners' worth of box between two heights, its top and bottom rectangles given by
    // their x and z ranges, so that it may taper.
    void Frustum(float y0, float y1, Vector2 xBottom, Vector2 zBottom, Vector2 xTop, Vector2 zTop,
                 bool withBottom = true);
    void Box(Vector3 centre, Vector3 size, bool withBottom = true);
    // A prism along one axis (0 x, 1 y, 2 z) with a round section; the caps may have their own
    // paint, and the far end its own radius (0 for a cone).
    void Cylinder(Vector3 centre, float radius, float halfLength, int axis, int segments, Vector4 capPaint,
                  float endRadius = -1.0f);
    // Fits the shape, modelled at `size` around the origin, into the unit cube.
    Mesh Finish(Vector3 size);

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector4> _colors;
    std::vector<std::uint32_t> _triangles;
};

}  // namespace engine
