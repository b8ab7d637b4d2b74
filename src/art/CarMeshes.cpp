// SPDX-License-Identifier: MIT
#include "art/CarMeshes.hpp"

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

const Vector3 kCarSize(1.41f, 1.37f, 2.64f);
constexpr float kCarBottom = -1.37f / 2.0f;
constexpr float kCarTop = 1.37f / 2.0f;

// Tyres with pale hubs at the four corners, set into the body's sides.
void CarWheels(MeshBuilder& b, const float radius, const float rear, const float front, const float x = 0.57f) {
    for (const float side : {-x, x}) {
        for (const float z : {rear, front}) {
            b.paint = kTyre;
            b.Cylinder({side, kCarBottom + radius, z}, radius, 0.13f, 0, 10, kRim);
        }
    }
    b.paint = kTinted;
}

// Head and tail lights and the bumpers under them, on the faces at `front` and `rear`.
void CarLights(MeshBuilder& b, const float height, const float rear, const float front, const float x = 0.4f) {
    b.paint = kHeadlight;
    b.Box({-x, kCarBottom + height, front}, {0.28f, 0.12f, 0.04f});
    b.Box({x, kCarBottom + height, front}, {0.28f, 0.12f, 0.04f});
    b.paint = kTaillight;
    b.Box({-x, kCarBottom + height, rear}, {0.24f, 0.1f, 0.04f});
    b.Box({x, kCarBottom + height, rear}, {0.24f, 0.1f, 0.04f});
    b.paint = kBumper;
    b.Box({0.0f, kCarBottom + 0.24f, front}, {1.22f, 0.14f, 0.08f});
    b.Box({0.0f, kCarBottom + 0.24f, rear}, {1.22f, 0.14f, 0.08f});
    b.paint = kTinted;
}

}  // namespace

std::vector<std::string> CarMeshes::Bodies() {
    return {"car", "car_pickup", "car_van", "car_sports", "car_bus", "car_jeep"};
}

void CarMeshes::Register() {
    engine::ProceduralMeshes::Register("car", &Car);
    engine::ProceduralMeshes::Register("car_pickup", &Pickup);
    engine::ProceduralMeshes::Register("car_van", &Van);
    engine::ProceduralMeshes::Register("car_sports", &SportsCar);
    engine::ProceduralMeshes::Register("car_bus", &Bus);
    engine::ProceduralMeshes::Register("car_jeep", &Jeep);
}

Mesh CarMeshes::Car() {
    const Vector3 size(1.41f, 1.37f, 2.64f);
    const float bottom = -size.y / 2.0f;
    MeshBuilder b;
    // Body: a low slab, a little narrower at its shoulders.
    b.Frustum(bottom + 0.16f, bottom + 0.62f, {-0.64f, 0.64f}, {-1.3f, 1.3f}, {-0.6f, 0.6f}, {-1.24f, 1.26f});
    b.Frustum(bottom + 0.62f, bottom + 0.74f, {-0.6f, 0.6f}, {-1.24f, 1.26f}, {-0.56f, 0.56f}, {-1.18f, 1.2f}, false);
    // Cabin: a tinted sill, glass, a tinted roof, set back from the bonnet.
    const float sill = bottom + 0.74f;
    b.Frustum(sill, sill + 0.08f, {-0.55f, 0.55f}, {-0.8f, 0.45f}, {-0.53f, 0.53f}, {-0.76f, 0.38f}, false);
    b.paint = kGlass;
    b.Frustum(sill + 0.08f, sill + 0.46f, {-0.53f, 0.53f}, {-0.76f, 0.38f}, {-0.45f, 0.45f}, {-0.6f, 0.12f}, false);
    b.paint = kTinted;
    b.Frustum(sill + 0.46f, size.y / 2.0f, {-0.45f, 0.45f}, {-0.6f, 0.12f}, {-0.42f, 0.42f}, {-0.55f, 0.06f}, false);
    // Lights and bumpers; the car faces +z.
    b.paint = kHeadlight;
    b.Box({-0.4f, bottom + 0.48f, 1.3f}, {0.28f, 0.12f, 0.04f});
    b.Box({0.4f, bottom + 0.48f, 1.3f}, {0.28f, 0.12f, 0.04f});
    b.paint = kTaillight;
    b.Box({-0.42f, bottom + 0.5f, -1.3f}, {0.24f, 0.1f, 0.04f});
    b.Box({0.42f, bottom + 0.5f, -1.3f}, {0.24f, 0.1f, 0.04f});
    b.paint = kBumper;
    b.Box({0.0f, bottom + 0.24f, 1.3f}, {1.22f, 0.14f, 0.08f});
    b.Box({0.0f, bottom + 0.24f, -1.3f}, {1.22f, 0.14f, 0.08f});
    // Wheels: tyres with pale hubs, set into the body's sides.
    const float radius = 0.3f;
    for (const float x : {-0.57f, 0.57f}) {
        for (const float z : {-0.82f, 0.86f}) {
            b.paint = kTyre;
            b.Cylinder({x, bottom + radius, z}, radius, 0.13f, 0, 10, kRim);
        }
    }
    return b.Finish(size);
}

Mesh CarMeshes::Pickup() {
    MeshBuilder b;
    const float bottom = kCarBottom;
    // A long low body; the cab stands forward of the middle and the open bed fills the back.
    b.Frustum(bottom + 0.16f, bottom + 0.6f, {-0.66f, 0.66f}, {-1.3f, 1.3f}, {-0.64f, 0.64f}, {-1.28f, 1.26f});
    const float cabSill = bottom + 0.6f;
    b.Frustum(cabSill, cabSill + 0.08f, {-0.6f, 0.6f}, {-0.25f, 0.62f}, {-0.58f, 0.58f}, {-0.25f, 0.55f}, false);
    b.paint = kGlass;
    b.Frustum(cabSill + 0.08f, cabSill + 0.42f, {-0.58f, 0.58f}, {-0.25f, 0.55f}, {-0.52f, 0.52f}, {-0.22f, 0.3f},
              false);
    b.paint = kTinted;
    b.Frustum(cabSill + 0.42f, cabSill + 0.56f, {-0.52f, 0.52f}, {-0.22f, 0.3f}, {-0.5f, 0.5f}, {-0.2f, 0.26f}, false);
    // The bed: a dark floor inside low walls.
    b.paint = kBumper;
    b.Box({0.0f, cabSill + 0.005f, -0.8f}, {1.16f, 0.01f, 0.9f}, false);
    b.paint = kTinted;
    const float wallTop = cabSill + 0.26f;
    b.Box({-0.6f, (cabSill + wallTop) * 0.5f, -0.78f}, {0.1f, wallTop - cabSill, 1.0f}, false);
    b.Box({0.6f, (cabSill + wallTop) * 0.5f, -0.78f}, {0.1f, wallTop - cabSill, 1.0f}, false);
    b.Box({0.0f, (cabSill + wallTop) * 0.5f, -1.24f}, {1.3f, wallTop - cabSill, 0.08f}, false);
    CarLights(b, 0.46f, -1.3f, 1.28f);
    CarWheels(b, 0.32f, -0.86f, 0.84f);
    return b.Finish(kCarSize);
}

Mesh CarMeshes::Van() {
    MeshBuilder b;
    const float bottom = kCarBottom;
    // A short sloped nose and a tall box behind it, glazed only at the front: the shape of a van.
    b.Frustum(bottom + 0.16f, bottom + 0.62f, {-0.66f, 0.66f}, {-1.3f, 1.3f}, {-0.64f, 0.64f}, {-1.3f, 1.26f});
    const float sill = bottom + 0.62f;
    b.Frustum(sill, sill + 0.12f, {-0.64f, 0.64f}, {-1.3f, 0.95f}, {-0.63f, 0.63f}, {-1.3f, 0.82f}, false);
    b.paint = kGlass;
    b.Frustum(sill + 0.12f, sill + 0.45f, {-0.63f, 0.63f}, {0.2f, 0.82f}, {-0.6f, 0.6f}, {0.2f, 0.55f}, false);
    b.paint = kTinted;
    // The cargo box behind the front windows.
    b.Frustum(sill + 0.12f, sill + 0.45f, {-0.63f, 0.63f}, {-1.3f, 0.2f}, {-0.62f, 0.62f}, {-1.3f, 0.2f}, false);
    b.Frustum(sill + 0.45f, kCarTop, {-0.62f, 0.62f}, {-1.3f, 0.55f}, {-0.58f, 0.58f}, {-1.26f, 0.45f}, false);
    CarLights(b, 0.46f, -1.3f, 1.3f);
    CarWheels(b, 0.3f, -0.9f, 0.86f);
    return b.Finish(kCarSize);
}

Mesh CarMeshes::SportsCar() {
    MeshBuilder b;
    const float bottom = kCarBottom;
    // Low and wide, a wedge of a nose, a small cabin set back, and a wing across the tail.
    b.Frustum(bottom + 0.12f, bottom + 0.46f, {-0.7f, 0.7f}, {-1.3f, 1.32f}, {-0.66f, 0.66f}, {-1.26f, 1.0f});
    const float sill = bottom + 0.46f;
    b.paint = kGlass;
    b.Frustum(sill, sill + 0.28f, {-0.58f, 0.58f}, {-0.75f, 0.5f}, {-0.46f, 0.46f}, {-0.55f, 0.0f}, false);
    b.paint = kTinted;
    b.Frustum(sill + 0.28f, sill + 0.33f, {-0.46f, 0.46f}, {-0.55f, 0.0f}, {-0.44f, 0.44f}, {-0.5f, -0.05f}, false);
    // The wing on two struts.
    b.Box({-0.45f, sill + 0.12f, -1.12f}, {0.08f, 0.24f, 0.1f}, false);
    b.Box({0.45f, sill + 0.12f, -1.12f}, {0.08f, 0.24f, 0.1f}, false);
    b.paint = kBumper;
    b.Box({0.0f, sill + 0.27f, -1.14f}, {1.34f, 0.05f, 0.3f});
    b.paint = kTinted;
    CarLights(b, 0.32f, -1.3f, 1.3f, 0.44f);
    CarWheels(b, 0.29f, -0.82f, 0.86f, 0.6f);
    return b.Finish(kCarSize);
}

Mesh CarMeshes::Bus() {
    MeshBuilder b;
    const float bottom = kCarBottom;
    // One tall block end to end with a band of windows all round, a white stripe under them.
    b.Frustum(bottom + 0.14f, bottom + 0.5f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.66f, 0.66f}, {-1.31f, 1.31f});
    b.paint = kWhite;
    b.Frustum(bottom + 0.5f, bottom + 0.58f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.66f, 0.66f}, {-1.31f, 1.31f}, false);
    b.paint = kTinted;
    b.Frustum(bottom + 0.58f, bottom + 0.64f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.66f, 0.66f}, {-1.31f, 1.31f},
              false);
    b.paint = kGlass;
    b.Frustum(bottom + 0.64f, bottom + 1.08f, {-0.66f, 0.66f}, {-1.31f, 1.31f}, {-0.65f, 0.65f}, {-1.3f, 1.3f}, false);
    b.paint = kTinted;
    b.Frustum(bottom + 1.08f, kCarTop, {-0.65f, 0.65f}, {-1.3f, 1.3f}, {-0.6f, 0.6f}, {-1.25f, 1.25f}, false);
    // Window posts break the band into panes.
    for (const float z : {-0.85f, -0.35f, 0.15f, 0.65f}) {
        for (const float x : {-0.665f, 0.665f}) {
            b.Box({x, bottom + 0.86f, z}, {0.02f, 0.44f, 0.08f}, false);
        }
    }
    CarLights(b, 0.4f, -1.31f, 1.31f, 0.44f);
    CarWheels(b, 0.28f, -0.9f, 0.92f, 0.58f);
    return b.Finish(kCarSize);
}

Mesh CarMeshes::Jeep() {
    MeshBuilder b;
    const float bottom = kCarBottom;
    // Riding high on big tyres, square all over: an upright screen, a flat roof, a spare wheel on the back.
    b.Frustum(bottom + 0.3f, bottom + 0.78f, {-0.64f, 0.64f}, {-1.2f, 1.3f}, {-0.64f, 0.64f}, {-1.2f, 1.28f});
    const float sill = bottom + 0.78f;
    b.Frustum(sill, sill + 0.06f, {-0.62f, 0.62f}, {-1.16f, 0.35f}, {-0.62f, 0.62f}, {-1.16f, 0.33f}, false);
    b.paint = kGlass;
    b.Frustum(sill + 0.06f, sill + 0.38f, {-0.62f, 0.62f}, {-1.16f, 0.33f}, {-0.6f, 0.6f}, {-1.14f, 0.26f}, false);
    b.paint = kTinted;
    b.Frustum(sill + 0.38f, kCarTop, {-0.6f, 0.6f}, {-1.14f, 0.26f}, {-0.6f, 0.6f}, {-1.14f, 0.26f}, false);
    // Wheel arches standing out of the body over each tyre.
    b.paint = kBumper;
    for (const float x : {-0.66f, 0.66f}) {
        for (const float z : {-0.78f, 0.86f}) {
            b.Box({x, bottom + 0.76f, z}, {0.1f, 0.06f, 0.8f}, false);
        }
    }
    b.paint = kTyre;
    b.Cylinder({0.0f, bottom + 0.72f, -1.27f}, 0.3f, 0.09f, 2, 10, kRim);
    b.paint = kTinted;
    CarLights(b, 0.6f, -1.2f, 1.3f);
    CarWheels(b, 0.37f, -0.78f, 0.86f, 0.58f);
    return b.Finish(kCarSize);
}

}  // namespace Pellworth
