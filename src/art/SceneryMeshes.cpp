// SPDX-License-Identifier: MIT
#include "art/SceneryMeshes.hpp"

#include "art/ArtPaints.hpp"
#include "engine/render/MeshBuilder.hpp"
#include "engine/render/ProceduralMeshes.hpp"

namespace Pellworth {

namespace {

using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using namespace ArtPaints;

}  // namespace

// Builds three roadside props from a few cylinders and frustums and registers their builder
// functions with the engine by name. Each builder models in its own units with y = 0 at mid-height
// and sets the paint before the shapes that use it. The size given to Finish matches the extent of
// those shapes, so a change to one needs the other.
void SceneryMeshes::Register() {
    engine::ProceduralMeshes::Register("tree", &Tree);
    engine::ProceduralMeshes::Register("rock", &Rock);
    engine::ProceduralMeshes::Register("bush", &Bush);
}

Mesh SceneryMeshes::Tree() {
    const Vector3 size(2.2f, 4.0f, 2.2f);
    const float bottom = -size.y / 2.0f;
    MeshBuilder b;
    b.paint = kTrunk;
    b.Cylinder({0.0f, bottom + 0.6f, 0.0f}, 0.2f, 0.6f, 1, 6, kTrunk);
    // Two cones stacked, the lower one wider: a fir seen from any side.
    b.paint = kTinted;
    // The solids overlap so that no gap shows: with bottom at -2, the trunk ends at -0.8, this
    // cone runs from -1.2 to 1.0 and the next from 0.2 to 2.0.
    b.Cylinder({0.0f, bottom + 1.9f, 0.0f}, 1.1f, 1.1f, 1, 8, kTinted, 0.0f);
    b.paint = kDarker;
    b.Cylinder({0.0f, bottom + 3.1f, 0.0f}, 0.8f, 0.9f, 1, 8, kDarker, 0.0f);
    return b.Finish(size);
}

Mesh SceneryMeshes::Rock() {
    const Vector3 size(1.4f, 0.8f, 1.1f);
    const float bottom = -size.y / 2.0f;
    MeshBuilder b;
    b.Frustum(bottom, bottom + 0.5f, {-0.7f, 0.7f}, {-0.55f, 0.55f}, {-0.5f, 0.45f}, {-0.4f, 0.45f}, false);
    b.paint = kDarker;
    // Starts on the x and z ranges where the lower frustum ends, so the two meet without a step.
    b.Frustum(bottom + 0.5f, bottom + 0.8f, {-0.5f, 0.45f}, {-0.4f, 0.45f}, {-0.25f, 0.15f}, {-0.15f, 0.2f}, false);
    return b.Finish(size);
}

Mesh SceneryMeshes::Bush() {
    const Vector3 size(1.8f, 0.9f, 1.2f);
    const float bottom = -size.y / 2.0f;
    MeshBuilder b;
    // Three low domes of eight sides huddled together.
    const struct {
        Vector3 centre;
        float radius;
        float height;
    } domes[] = {
        {{-0.45f, 0.0f, 0.0f}, 0.45f, 0.7f}, {{0.4f, 0.0f, 0.1f}, 0.5f, 0.8f}, {{0.0f, 0.0f, -0.15f}, 0.45f, 0.9f}};
    for (const auto& dome : domes) {
        b.paint = dome.height > 0.85f ? kDarker : kTinted;
        // A dome is widest at 55% of its height, where its two rings meet. At height 0.9, low is
        // 0.495: the radius grows from 0.36 to 0.45, then shrinks to about 0.2.
        const float low = dome.height * 0.55f;
        b.Cylinder({dome.centre.x, bottom + low * 0.5f, dome.centre.z}, dome.radius * 0.8f, low * 0.5f, 1, 8, b.paint,
                   dome.radius);
        b.Cylinder({dome.centre.x, bottom + low + (dome.height - low) * 0.5f, dome.centre.z}, dome.radius,
                   (dome.height - low) * 0.5f, 1, 8, b.paint, dome.radius * 0.45f);
    }
    return b.Finish(size);
}

}  // namespace Pellworth
