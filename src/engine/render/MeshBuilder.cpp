// SPDX-License-Identifier: MIT
#include "engine/render/MeshBuilder.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// Builds shapes out of single triangles and hands them over as a mesh. Box goes through Frustum,
// and Frustum and Cylinder go through Quad and Triangle, where vertices are added in the current
// paint. Triangles share no vertices, which keeps the faces flat-shaded. Finish comes last, as it
// moves the collected arrays out.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // The length is twice the triangle's area; stopping here also keeps the division below from
    // dividing by zero.
    if (length < 1e-12f) {
        return;  // a sliver adds nothing but trouble
    }
    normal /= length;
    // Swapping two corners reverses the winding to match the flipped normal. With a at the origin,
    // b at +x, c at +z and outward up, the cross product points down, so the order becomes a, c,
    // b.
    if (glm::dot(normal, outward) < 0.0f) {
        std::swap(b, c);
        normal = -normal;
    }
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    for (const Vector3& p : {a, b, c}) {
        _vertices.push_back(p);
        _normals.push_back(normal);
        _colors.push_back(paint);
    }
    _triangles.insert(_triangles.end(), {first, first + 1, first + 2});
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    // Split along the diagonal from a to c, which is why the corners must come in order.
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
}

void MeshBuilder::Frustum(float y0, float y1, Vector2 xBottom, Vector2 zBottom, Vector2 xTop, Vector2 zTop,
                          bool withBottom) {
    // In each range x is the low end and y the high one. Both rings run the same way round, so
    // b[i] and t[i] are ends of one side edge.
    const Vector3 b[4] = {
        {xBottom.x, y0, zBottom.x}, {xBottom.y, y0, zBottom.x}, {xBottom.y, y0, zBottom.y}, {xBottom.x, y0, zBottom.y}};
    const Vector3 t[4] = {{xTop.x, y1, zTop.x}, {xTop.y, y1, zTop.x}, {xTop.y, y1, zTop.y}, {xTop.x, y1, zTop.y}};
    Vector3 centre(0.0f);
    for (int i = 0; i < 4; ++i) {
        centre += b[i] + t[i];
    }
    centre /= 8.0f;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const Vector3 faceCentre = (b[i] + b[j] + t[i] + t[j]) * 0.25f;
        // Outward runs from the mean of the eight corners to the face, which holds for tapered
        // sides too.
        Quad(b[i], b[j], t[j], t[i], faceCentre - centre);
    }
    // The caps face fixed directions, so y0 must lie below y1.
    Quad(t[0], t[1], t[2], t[3], Vector3(0.0f, 1.0f, 0.0f));
    if (withBottom) {
        Quad(b[0], b[1], b[2], b[3], Vector3(0.0f, -1.0f, 0.0f));
    }
}

void MeshBuilder::Box(Vector3 centre, Vector3 size, bool withBottom) {
    const Vector3 h = size * 0.5f;
    Frustum(centre.y - h.y, centre.y + h.y, {centre.x - h.x, centre.x + h.x}, {centre.z - h.z, centre.z + h.z},
            {centre.x - h.x, centre.x + h.x}, {centre.z - h.z, centre.z + h.z}, withBottom);
}

void MeshBuilder::Cylinder(Vector3 centre, float radius, float halfLength, int axis, int segments, Vector4 capPaint,
                           float endRadius) {
    const float r1 = endRadius < 0.0f ? radius : endRadius;
    const auto place = [axis, centre](float along, float u, float v) {
        Vector3 p(0.0f);
        // Cycling the axes keeps u and v across the length: for axis 1, u is z and v is x.
        p[axis] = along;
        p[(axis + 1) % 3] = u;
        p[(axis + 2) % 3] = v;
        return centre + p;
    };
    Vector3 direction(0.0f);
    direction[axis] = 1.0f;
    const Vector4 sidePaint = paint;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 p00 = place(-halfLength, radius * std::cos(a0), radius * std::sin(a0));
        const Vector3 p01 = place(-halfLength, radius * std::cos(a1), radius * std::sin(a1));
        const Vector3 p10 = place(halfLength, r1 * std::cos(a0), r1 * std::sin(a0));
        const Vector3 p11 = place(halfLength, r1 * std::cos(a1), r1 * std::sin(a1));
        const float mid = (a0 + a1) * 0.5f;
        // Taking centre off again leaves a pure direction through the middle of the segment.
        const Vector3 out = place(0.0f, std::cos(mid), std::sin(mid)) - centre;
        paint = sidePaint;
        // For a cone p10 and p11 coincide, so the quad's second triangle has no area and is
        // dropped.
        Quad(p00, p01, p11, p10, out);
        paint = capPaint;
        Triangle(place(-halfLength, 0.0f, 0.0f), p00, p01, -direction);
        if (r1 > 1e-6f) {
            Triangle(place(halfLength, 0.0f, 0.0f), p10, p11, direction);
        }
    }
    // The caps changed the shared paint; without this the next part would come out in capPaint.
    paint = sidePaint;
}

Mesh MeshBuilder::Finish(Vector3 size) {
    // No part of size may be zero. With size (2, 4, 2) the corner (1, 2, 1) lands on (0.5, 0.5,
    // 0.5).
    const Vector3 inverse = 1.0f / size;
    for (Vector3& v : _vertices) {
        v *= inverse;
    }
    for (Vector3& n : _normals) {
        n = glm::normalize(n * size);  // normals scale by the inverse transpose
    }
    Mesh mesh;
    // Vertices first: the other setters compare their counts and indices with them.
    mesh.SetVertices(std::move(_vertices));
    mesh.SetNormals(std::move(_normals));
    mesh.SetColors(std::move(_colors));
    mesh.SetTriangles(std::move(_triangles));
    return mesh;
}

}  // namespace engine
