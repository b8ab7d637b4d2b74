// SPDX-License-Identifier: MIT
#include "engine/render/ProceduralMeshes.hpp"

#include "engine/render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Darker patches of grass keep a wide field from looking like a flat sheet.
const Vector4 kGrassPatch(0.87f, 0.9f, 0.87f, 1.0f);

// A small fixed hash, so that a pattern comes out the same on every platform.
std::uint32_t Hash(std::uint32_t x) {
    // Unsigned arithmetic wraps by definition, which is what makes the result repeatable.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

using Polygon = std::vector<std::pair<Vector3, Vector3>>;  // shown position, unit position

// The part of a convex polygon where dot(position, along) is at least `limit` (keepAbove) or at
// most `limit`; corners keep their order, so the winding stays.
Polygon Clip(const Polygon& polygon, Vector3 along, float limit, bool keepAbove) {
    Polygon kept;
    // The sign is turned so that a kept corner has a side of zero or more, whichever half is
    // wanted.
    const auto side = [&](const Vector3& p) {
        const float d = glm::dot(p, along) - limit;
        return keepAbove ? d : -d;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a.first);
        const float sb = side(b.first);
        if (sa >= 0.0f) {
            kept.push_back(a);
        }
        // An edge adds a corner only where it changes sides. As one end is negative and the other
        // is not, the division below never has a zero divisor.
        if ((sa < 0.0f) != (sb < 0.0f)) {
            // With sa = 3 and sb = -1 the cut lies at t = 0.75. A corner exactly on the limit,
            // followed by one outside, gives t = 0 and so appears twice.
            const float t = sa / (sa - sb);
            // Both positions move by the same t, so the unit position stays the one that belongs
            // to the shown position.
            kept.emplace_back(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t);
        }
    }
    return kept;
}

// A registered shape: `made` stays null until the first Find, and `bounds` decides whether the
// maker is run then or handed to the mesh.
struct Entry {
    Mesh::Maker maker;
    std::optional<Mesh::Bounds> bounds;
    std::shared_ptr<const Mesh> made;
};

// The shapes by name, guarded so that any thread may look one up or register one.
struct Registry {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries{
        {"box", {[] { return ProceduralMeshes::Box(); }, std::nullopt, nullptr}},
        {"plane", {[] { return ProceduralMeshes::Plane(1.0f, 1.0f); }, std::nullopt, nullptr}},
        {"cylinder", {[] { return ProceduralMeshes::Cylinder(); }, std::nullopt, nullptr}},
    };
};

Registry& Shapes() {
    static Registry registry;
    return registry;
}

}  // namespace

void ProceduralMeshes::Register(std::string name, Mesh::Maker maker, std::optional<Mesh::Bounds> bounds) {
    Registry& shapes = Shapes();
    const std::lock_guard lock(shapes.mutex);
    // The null `made` drops the mesh cached for a replaced name, so the next Find builds the new
    // shape. Whoever holds the old mesh keeps it alive through its shared pointer.
    shapes.entries.insert_or_assign(std::move(name), Entry{std::move(maker), bounds, nullptr});
}

std::shared_ptr<const Mesh> ProceduralMeshes::Find(std::string_view name) {
    Registry& shapes = Shapes();
    // Held while the shape is made, so two threads cannot make it twice. A maker that is run here
    // must not call Find, Register or NameList, because the mutex is not recursive.
    const std::lock_guard lock(shapes.mutex);
    const auto it = shapes.entries.find(name);
    if (it == shapes.entries.end()) {
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.made) {
        std::shared_ptr<Mesh> mesh;
        // With a declared box the maker is only passed on; otherwise the shape is built at once.
        if (entry.bounds) {
            mesh = std::make_shared<Mesh>(std::string(name), *entry.bounds, entry.maker);
        } else {
            mesh = std::make_shared<Mesh>(entry.maker());
            mesh->SetName(std::string(name));
        }
        entry.made = std::move(mesh);
    }
    return entry.made;
}

std::string ProceduralMeshes::NameList() {
    Registry& shapes = Shapes();
    const std::lock_guard lock(shapes.mutex);
    std::string list;
    for (const auto& [name, entry] : shapes.entries) {
        list += list.empty() ? name : ", " + name;
    }
    return list;
}

Mesh ProceduralMeshes::Box() {
    // Each face is cut into a grid, so that even stretched to the road's 30 x 70 metres no face is
    // so big that its haze and rim, worked out at its corners, would show the difference.
    constexpr int kCuts = 8;
    MeshBuilder builder;
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes that span the face, taken in cyclic order: for axis 1 (y) they are z and x.
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float side : {-0.5f, 0.5f}) {
            Vector3 outward(0.0f);
            outward[axis] = side;
            const auto corner = [&](int i, int j) {
                Vector3 p = outward;
                // Runs from -0.5 at i = 0 to 0.5 at i = 8. Steps of an eighth are exact in floats,
                // so faces that meet share the same edge positions.
                p[u] = -0.5f + static_cast<float>(i) / static_cast<float>(kCuts);
                p[v] = -0.5f + static_cast<float>(j) / static_cast<float>(kCuts);
                return p;
            };
            for (int i = 0; i < kCuts; ++i) {
                for (int j = 0; j < kCuts; ++j) {
                    // The corners run the same way round on both sides of an axis; only `outward`
                    // tells the two sides apart.
                    builder.Quad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1), outward);
                }
            }
        }
    }
    return builder.Finish(Vector3(1.0f));
}

Mesh ProceduralMeshes::Plane(float width, float depth) {
    Mesh mesh;
    const float x = width / 2.0f;
    const float z = depth / 2.0f;
    // In this order the first triangle's edges have a cross product along +y, so the winding faces
    // up.
    mesh.SetVertices({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

Mesh ProceduralMeshes::Cylinder(int segments) {
    MeshBuilder builder;
    // Three segments are the fewest that enclose an area, so smaller counts are raised to that.
    builder.Cylinder(Vector3(0.0f), 0.5f, 0.5f, 1, segments < 3 ? 3 : segments, MeshBuilder::kTinted);
    return builder.Finish(Vector3(1.0f));
}

// The renderer's field shader picks the same cells with the same hash.
bool ProceduralMeshes::GrassPatch(int i, int j) {
    // Numbers the cells row by row, so (2, 5) is 245; j must stay below kGrassCells or two cells
    // would share a number. About one cell in five comes out as a patch.
    return Hash(static_cast<std::uint32_t>(i * kGrassCells + j)) % 5u == 0u;
}

Vector3 ProceduralMeshes::GrassPatchTint() { return Vector3(kGrassPatch); }

// Cuts each triangle into the parts below, above and between the band heights, then slices the
// middle part along x + y. Cuts are measured in shown positions so that bands keep their width
// under scale, while the unit positions are what goes into the new mesh.
Mesh ProceduralMeshes::Striped(const Mesh& source, const Stripes& stripes) {
    const std::vector<Vector3>& vertices = source.vertices();
    const std::vector<Vector3>& normals = source.normals();
    const std::vector<Vector4>& colors = source.colors();
    const std::vector<std::uint32_t>& triangles = source.triangles();
    std::vector<Vector3> outVertices;
    std::vector<Vector3> outNormals;
    std::vector<Vector4> outColors;
    std::vector<std::uint32_t> outTriangles;
    const auto emit = [&](const Polygon& piece, Vector3 normal, Vector4 paint) {
        if (piece.size() < 3) {
            return;
        }
        // Taken before the corners are appended, so it is the index that the piece's first corner
        // will get.
        const auto first = static_cast<std::uint32_t>(outVertices.size());
        bool any = false;
        // A fan around corner 0, which works because clipping a triangle leaves a convex piece:
        // five corners give (0,1,2), (0,2,3) and (0,3,4).
        for (std::uint32_t i = 1; i + 1 < piece.size(); ++i) {
            // Cuts leave corners in a row on an edge; the slivers between them are left out.
            const Vector3 cross = glm::cross(piece[i].second - piece[0].second, piece[i + 1].second - piece[0].second);
            if (glm::length(cross) < 1e-9f) {
                continue;
            }
            outTriangles.insert(outTriangles.end(), {first, first + i, first + i + 1});
            any = true;
        }
        // Without a triangle the corners are not stored either, so no vertices are left unused.
        if (!any) {
            return;
        }
        for (const auto& corner : piece) {
            outVertices.push_back(corner.second);
            outNormals.push_back(normal);
            outColors.push_back(paint);
        }
    };
    // Below or above the bands; a face lying on a band's edge height belongs to the bands.
    const auto outside = [](const Polygon& piece, float limit, bool above) {
        // Clip keeps corners that lie on the limit, so a face lying flat at that height comes back
        // from the outer cut as well as the middle one. Asking for one corner clearly beyond the
        // limit keeps it from being emitted twice.
        return std::any_of(piece.begin(), piece.end(), [&](const auto& corner) {
            return above ? corner.first.y > limit + 1e-6f : corner.first.y < limit - 1e-6f;
        });
    };
    const Vector3 up{0.0f, 1.0f, 0.0f};
    const Vector3 diagonal{1.0f, 1.0f, 0.0f};
    // The heights are given in the unit cube but cut in shown space: -0.5 with a shown height of 2
    // becomes -1.
    const float bottom = stripes.from * stripes.shownSize.y;
    const float top = stripes.to * stripes.shownSize.y;
    // The floor keeps a zero or negative width from dividing by zero below or stopping the band
    // loop from advancing.
    const float width = stripes.width > 1e-4f ? stripes.width : 1e-4f;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Polygon triangle;
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector3& v = vertices[triangles[t + k]];
            triangle.emplace_back(v * stripes.shownSize, v);
        }
        const std::uint32_t corner = triangles[t];
        // The first corner speaks for the whole triangle, which suits flat faces. A source without
        // normals or colours gets an upward normal and the tinted paint.
        const Vector3 normal = corner < normals.size() ? normals[corner] : up;
        const Vector4 paint = corner < colors.size() ? colors[corner] : MeshBuilder::kTinted;
        if (const Polygon below = Clip(triangle, up, bottom, false); outside(below, bottom, false)) {
            emit(below, normal, paint);
        }
        if (const Polygon above = Clip(triangle, up, top, true); outside(above, top, true)) {
            emit(above, normal, paint);
        }
        const Polygon banded = Clip(Clip(triangle, up, bottom, true), up, top, false);
        if (banded.size() < 3) {
            continue;
        }
        // The span of x + y over the piece tells which bands can touch it.
        float low = glm::dot(banded.front().first, diagonal);
        float high = low;
        for (const auto& p : banded) {
            low = std::min(low, glm::dot(p.first, diagonal));
            high = std::max(high, glm::dot(p.first, diagonal));
        }
        // Bands are counted from x + y = 0, not from the triangle, so they line up across
        // neighbouring faces. With width 0.4, low -0.5 and high 0.5, floor(-1.25) starts at band
        // -2, and the bands begin at -0.8, -0.4, 0 and 0.4.
        for (auto band = static_cast<long long>(std::floor(low / width)); static_cast<float>(band) * width < high;
             ++band) {
            const float from = static_cast<float>(band) * width;
            const Polygon piece = Clip(Clip(banded, diagonal, from, true), diagonal, from + width, false);
            // Testing for 0 also works below zero, where -1 % 2 is -1: odd bands take the second
            // paint on both sides.
            emit(piece, normal, band % 2 == 0 ? stripes.first : stripes.second);
        }
    }
    Mesh mesh(source.name() + " striped");
    mesh.SetVertices(std::move(outVertices));
    mesh.SetNormals(std::move(outNormals));
    mesh.SetColors(std::move(outColors));
    mesh.SetTriangles(std::move(outTriangles));
    return mesh;
}

}  // namespace engine
