// SPDX-License-Identifier: MIT
#include "art/TrackMeshes.hpp"

#include "art/ArtPaints.hpp"
#include "engine/render/MeshBuilder.hpp"
#include "engine/render/ProceduralMeshes.hpp"

#include <cmath>
#include <utility>

namespace Pellworth {

namespace {

using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using namespace ArtPaints;

}  // namespace

void TrackMeshes::Register() {
    using engine::ProceduralMeshes;
    ProceduralMeshes::Register("gate_arch", &GateArch);
    ProceduralMeshes::Register("gate_arch_remove", &GateArchRemove);
    ProceduralMeshes::Register("cone", &Cone);
    ProceduralMeshes::Register("barrier", &Barrier);
    ProceduralMeshes::Register("pallet", &Pallet);
    ProceduralMeshes::Register("container", &Container);
    ProceduralMeshes::Register("wood_pile", &WoodPile);
    ProceduralMeshes::Register("coin", &Coin);
    ProceduralMeshes::Register("home", &Home);
    ProceduralMeshes::Register("finish_arch", &FinishArch);
    ProceduralMeshes::Register("checker_strip", &CheckerStrip);
    ProceduralMeshes::Register("road_markings", &RoadMarkings);
    // Too large to make where nothing is drawn (a run without a window makes one per level it
    // plays): made when first drawn, its box known before.
    ProceduralMeshes::Register("grass_field", &GrassField,
                               Mesh::Bounds{.min = {-0.5f, 0.0f, -0.5f}, .max = {0.5f, 0.0f, 0.5f}});
}

Mesh TrackMeshes::GateArch() { return Gate(false); }

Mesh TrackMeshes::GateArchRemove() { return Gate(true); }

Mesh TrackMeshes::Gate(bool striped) {
    const Vector3 size(6.0f, 3.0f, 0.3f);
    const float hy = size.y / 2.0f;
    const float hz = size.z / 2.0f;
    MeshBuilder b;
    // Pale posts with an open way between them, so that it reads as a gate to drive through
    // rather than a wall; the banner on top carries the colour and the value.
    b.paint = kPost;
    b.Box({-2.8f, 0.0f, 0.0f}, {0.4f, size.y, size.z});
    b.Box({2.8f, 0.0f, 0.0f}, {0.4f, size.y, size.z});
    b.paint = kTinted;
    constexpr float kBannerBottom = 0.3f;
    // A little thinner than the posts, so that the bars of a removing gate sit clear of its faces.
    b.Box({0.0f, (kBannerBottom + hy) * 0.5f, 0.0f}, {5.2f, hy - kBannerBottom, size.z - 0.04f});
    if (!striped) {
        return b.Finish(size);
    }
    // A gate that takes cars away is barred across, so that it differs by more than its colour.
    b.paint = kDarker;
    constexpr float kBarWidth = 0.4f;
    constexpr float kLean = 1.0f;
    for (const float x : {-2.4f, -1.4f, -0.4f, 0.6f}) {
        for (const float z : {-hz, hz}) {
            b.Quad({x, kBannerBottom + 0.05f, z}, {x + kBarWidth, kBannerBottom + 0.05f, z},
                   {x + kBarWidth + kLean, hy - 0.05f, z}, {x + kLean, hy - 0.05f, z}, {0.0f, 0.0f, z});
        }
    }
    return b.Finish(size);
}

Mesh TrackMeshes::Cone() {
    const Vector3 size(0.8f, 1.2f, 0.8f);
    const float bottom = -size.y / 2.0f;
    MeshBuilder b;
    b.Box({0.0f, bottom + 0.03f, 0.0f}, {0.8f, 0.06f, 0.8f});
    // The cone in three stacked rings: colour, a white band, colour.
    const auto ring = [&b](float y0, float y1, float r0, float r1) {
        b.Cylinder({0.0f, (y0 + y1) * 0.5f, 0.0f}, r0, (y1 - y0) * 0.5f, 1, 12, b.paint, r1);
    };
    const auto radiusAt = [bottom](float y) { return 0.3f + (0.05f - 0.3f) * (y - (bottom + 0.06f)) / (1.14f); };
    const float y0 = bottom + 0.06f;
    const float y1 = bottom + 0.5f;
    const float y2 = bottom + 0.72f;
    const float y3 = -bottom;
    ring(y0, y1, radiusAt(y0), radiusAt(y1));
    b.paint = kWhite;
    ring(y1, y2, radiusAt(y1), radiusAt(y2));
    b.paint = kTinted;
    ring(y2, y3, radiusAt(y2), radiusAt(y3));
    return b.Finish(size);
}

Mesh TrackMeshes::Barrier() {
    const Vector3 size(4.0f, 1.0f, 0.8f);
    MeshBuilder b;
    // A sloped profile (wide foot, narrow top) run along x.
    const Vector2 profile[] = {{-0.4f, -0.5f}, {-0.4f, -0.38f}, {-0.22f, -0.12f}, {-0.14f, 0.5f},
                               {0.14f, 0.5f},  {0.22f, -0.12f}, {0.4f, -0.38f},   {0.4f, -0.5f}};
    constexpr int n = 8;
    const float hx = size.x / 2.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const Vector2 p = profile[i];
        const Vector2 q = profile[i + 1];
        const Vector2 edge = q - p;
        const Vector3 outward(0.0f, edge.x, -edge.y);  // the profile runs clockwise seen from +x
        b.Quad({-hx, p.y, p.x}, {hx, p.y, p.x}, {hx, q.y, q.x}, {-hx, q.y, q.x}, outward);
    }
    b.Quad({-hx, -0.5f, 0.4f}, {hx, -0.5f, 0.4f}, {hx, -0.5f, -0.4f}, {-hx, -0.5f, -0.4f}, {0.0f, -1.0f, 0.0f});
    for (const float x : {-hx, hx}) {
        for (int i = 1; i + 1 < n; ++i) {
            const Vector2 a = profile[0];
            const Vector2 c = profile[i];
            const Vector2 d = profile[i + 1];
            b.Triangle({x, a.y, a.x}, {x, c.y, c.x}, {x, d.y, d.x}, {x, 0.0f, 0.0f});
        }
    }
    // Reflective strips along both sides of the top.
    b.paint = kWhite;
    b.Box({0.0f, 0.32f, 0.0f}, {size.x * 0.9f, 0.08f, 0.31f}, false);
    return b.Finish(size);
}

Mesh TrackMeshes::Pallet() {
    const Vector3 size(2.0f, 0.4f, 2.0f);
    const float bottom = -size.y / 2.0f;
    MeshBuilder b;
    for (int i = 0; i < 5; ++i) {
        const float z = -0.8f + 0.4f * static_cast<float>(i);
        b.Box({0.0f, -bottom - 0.04f, z}, {2.0f, 0.08f, 0.3f});
    }
    b.paint = kDarker;
    for (int i = 0; i < 3; ++i) {
        const float x = -0.85f + 0.85f * static_cast<float>(i);
        for (int j = 0; j < 3; ++j) {
            const float z = -0.85f + 0.85f * static_cast<float>(j);
            b.Box({x, bottom + 0.18f, z}, {0.26f, 0.2f, 0.26f}, false);
        }
        b.Box({x, bottom + 0.04f, 0.0f}, {0.3f, 0.08f, 2.0f});
    }
    return b.Finish(size);
}

Mesh TrackMeshes::Container() {
    const Vector3 size(3.0f, 2.0f, 2.0f);
    const float bottom = -size.y / 2.0f;
    MeshBuilder b;
    // A tub wider at the top, a lid that overhangs it, ribs and small wheels.
    b.Frustum(bottom + 0.2f, 0.75f, {-1.3f, 1.3f}, {-0.85f, 0.85f}, {-1.45f, 1.45f}, {-0.95f, 0.95f});
    b.paint = kDarker;
    b.Frustum(0.75f, 1.0f, {-1.5f, 1.5f}, {-1.0f, 1.0f}, {-1.45f, 1.45f}, {-0.9f, 0.9f});
    for (const float x : {-0.7f, 0.0f, 0.7f}) {
        b.Box({x, -0.05f, 0.93f}, {0.12f, 1.3f, 0.1f}, false);
        b.Box({x, -0.05f, -0.93f}, {0.12f, 1.3f, 0.1f}, false);
    }
    b.paint = kTyre;
    for (const float x : {-1.1f, 1.1f}) {
        for (const float z : {-0.65f, 0.65f}) {
            b.Cylinder({x, bottom + 0.12f, z}, 0.12f, 0.06f, 0, 8, kRim);
        }
    }
    return b.Finish(size);
}

Mesh TrackMeshes::WoodPile() {
    const Vector3 size(3.0f, 1.2f, 2.0f);
    const float radius = 0.23f;
    // Logs a little apart across the pile's depth; each row rests in the hollows of the one below.
    const float spacing = (size.z - 2.0f * radius) / 3.0f;
    const float rowHeight = std::sqrt(4.0f * radius * radius - spacing * spacing * 0.25f);
    const float bottom = -(2.0f * radius + 2.0f * rowHeight) / 2.0f;
    MeshBuilder b;
    int row = 0;
    for (const int count : {4, 3, 2}) {
        const float y = bottom + radius + rowHeight * static_cast<float>(row);
        for (int i = 0; i < count; ++i) {
            const float z = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
            // Each log a little longer or shorter, so the pile does not look cut by a machine.
            const float length = 1.42f + 0.04f * static_cast<float>((i + row) % 3);
            b.paint = (i + row) % 2 == 0 ? kTinted : kDarker;
            b.Cylinder({0.0f, y, z}, radius, length, 0, 9, kCutWood);
        }
        ++row;
    }
    return b.Finish(size);
}

Mesh TrackMeshes::Coin() {
    const Vector3 size(0.8f, 0.8f, 0.15f);
    MeshBuilder b;
    b.Cylinder(Vector3(0.0f), 0.4f, 0.05f, 2, 20, kTinted);
    b.paint = kDarker;
    b.Cylinder(Vector3(0.0f), 0.4f * 0.97f, 0.06f, 2, 20, kDarker);
    b.paint = kTinted;
    b.Cylinder(Vector3(0.0f), 0.24f, 0.075f, 2, 20, kTinted);
    return b.Finish(size);
}

Mesh TrackMeshes::Home() {
    const Vector3 size(7.0f, 0.1f, 7.0f);
    const float top = size.y / 2.0f;
    MeshBuilder b;
    // A pad with a raised rim all round, and white stripes marking the bays.
    b.Box({0.0f, -0.01f, 0.0f}, {6.4f, 0.08f, 6.4f});
    for (const auto& [centre, extent] : {std::pair{Vector3(0.0f, 0.0f, 3.35f), Vector3(7.0f, 0.1f, 0.3f)},
                                         std::pair{Vector3(0.0f, 0.0f, -3.35f), Vector3(7.0f, 0.1f, 0.3f)},
                                         std::pair{Vector3(3.35f, 0.0f, 0.0f), Vector3(0.3f, 0.1f, 6.4f)},
                                         std::pair{Vector3(-3.35f, 0.0f, 0.0f), Vector3(0.3f, 0.1f, 6.4f)}}) {
        b.paint = kDarker;
        b.Box(centre, extent);
    }
    b.paint = kWhite;
    for (const float x : {-1.6f, 0.0f, 1.6f}) {
        b.Box({x, top - 0.015f, 0.0f}, {0.12f, 0.03f, 5.6f}, false);
    }
    return b.Finish(size);
}

Mesh TrackMeshes::FinishArch() {
    const Vector3 size(14.0f, 5.0f, 0.5f);
    const float hx = size.x / 2.0f;
    const float hy = size.y / 2.0f;
    const float hz = size.z / 2.0f;
    MeshBuilder b;
    b.Box({-hx + 0.4f, -0.6f, 0.0f}, {0.8f, size.y - 1.2f, size.z});
    b.Box({hx - 0.4f, -0.6f, 0.0f}, {0.8f, size.y - 1.2f, size.z});
    // The banner: its ends and edges in the material, its faces a chequer of black and white.
    const float y0 = hy - 1.2f;
    b.Quad({-hx, y0, -hz}, {hx, y0, -hz}, {hx, y0, hz}, {-hx, y0, hz}, {0.0f, -1.0f, 0.0f});
    b.Quad({-hx, hy, -hz}, {hx, hy, -hz}, {hx, hy, hz}, {-hx, hy, hz}, {0.0f, 1.0f, 0.0f});
    for (const float x : {-hx, hx}) {
        b.Quad({x, y0, -hz}, {x, hy, -hz}, {x, hy, hz}, {x, y0, hz}, {x, 0.0f, 0.0f});
    }
    constexpr int columns = 14;
    constexpr int rows = 2;
    const float cell = size.x / columns;
    const float cellHeight = (hy - y0) / rows;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            b.paint = (column + row) % 2 == 0 ? kBlack : kTinted;
            const float x0 = -hx + cell * static_cast<float>(column);
            const float x1 = x0 + cell;
            const float ya = y0 + cellHeight * static_cast<float>(row);
            const float yb = ya + cellHeight;
            for (const float z : {-hz, hz}) {
                b.Quad({x0, ya, z}, {x1, ya, z}, {x1, yb, z}, {x0, yb, z}, {0.0f, 0.0f, z});
            }
        }
    }
    return b.Finish(size);
}

Mesh TrackMeshes::CheckerStrip() {
    const Vector3 size(14.0f, 1.0f, 1.4f);
    constexpr int kColumns = 20;
    constexpr int kRows = 2;
    const float cell = size.x / kColumns;
    MeshBuilder b;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            b.paint = (column + row) % 2 == 0 ? kBlack : kTinted;
            const float x0 = -size.x / 2.0f + cell * static_cast<float>(column);
            const float z0 = -size.z / 2.0f + cell * static_cast<float>(row);
            b.Quad({x0, 0.0f, z0}, {x0 + cell, 0.0f, z0}, {x0 + cell, 0.0f, z0 + cell}, {x0, 0.0f, z0 + cell},
                   {0.0f, 1.0f, 0.0f});
        }
    }
    return b.Finish(size);
}

Mesh TrackMeshes::RoadMarkings() {
    const Vector3 size(30.0f, 1.0f, 70.0f);
    const float hx = size.x / 2.0f;
    const float hz = size.z / 2.0f;
    MeshBuilder b;
    const auto strip = [&b](float x0, float x1, float z0, float z1) {
        b.Quad({x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}, {0.0f, 1.0f, 0.0f});
    };
    constexpr float kEdgeWidth = 0.3f;
    constexpr float kEdgeInset = 0.25f;
    strip(-hx + kEdgeInset, -hx + kEdgeInset + kEdgeWidth, -hz, hz);
    strip(hx - kEdgeInset - kEdgeWidth, hx - kEdgeInset, -hz, hz);
    // Two dashed lines cut the road into three lanes.
    constexpr float kDashWidth = 0.25f;
    constexpr float kDashLength = 1.5f;
    constexpr float kDashPeriod = 3.0f;
    for (const float x : {-5.0f, 5.0f}) {
        for (float z = -hz + kDashPeriod * 0.5f; z + kDashLength <= hz; z += kDashPeriod) {
            strip(x - kDashWidth * 0.5f, x + kDashWidth * 0.5f, z, z + kDashLength);
        }
    }
    return b.Finish(size);
}

Mesh TrackMeshes::GrassField() {
    // The field lies 900 m wide round the 30 x 70 road, a little under its top: it leaves out what
    // the road covers (less half a metre each side, so no seam shows) rather than be shaded there.
    // Three by three squares without the middle one, their corners shared, so no crack opens.
    constexpr float kField = 900.0f;
    constexpr float kOverlap = 0.5f;
    const float x[] = {-0.5f, -(15.0f - kOverlap) / kField, (15.0f - kOverlap) / kField, 0.5f};
    const float z[] = {-0.5f, -(35.0f - kOverlap) / kField, (35.0f - kOverlap) / kField, 0.5f};
    MeshBuilder b;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) {
                continue;
            }
            b.Quad({x[i], 0.0f, z[j]}, {x[i + 1], 0.0f, z[j]}, {x[i + 1], 0.0f, z[j + 1]}, {x[i], 0.0f, z[j + 1]},
                   {0.0f, 1.0f, 0.0f});
        }
    }
    return b.Finish(Vector3(1.0f));
}

}  // namespace Pellworth
