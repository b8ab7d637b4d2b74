// SPDX-License-Identifier: MIT
#include "vehicles/LeaderMark.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/Motion.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace Sketchway {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Just above the home's pad, so the ring never flickers into it.
constexpr float kRingLift = 0.14f;
// Mesh paints: the material's colour, or white whatever the material.
constexpr engine::Vector4 kTinted{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vector4 kWhiteCap{1.0f, 1.0f, 1.0f, 0.0f};

// Triangles with a normal of their own each, wound so that `outward` is the side they show.
class FlatMesh {
public:
    void Add(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 outward,
             engine::Vector4 paint = kTinted) {
        engine::Vector3 normal = glm::cross(b - a, c - a);
        if (glm::dot(normal, outward) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        normal = glm::normalize(normal);
        for (const engine::Vector3& corner : {a, b, c}) {
            _triangles.push_back(static_cast<std::uint32_t>(_vertices.size()));
            _vertices.push_back(corner);
            _normals.push_back(normal);
            _colors.push_back(paint);
        }
    }

    std::shared_ptr<engine::Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        mesh->SetVertices(std::move(_vertices));
        mesh->SetNormals(std::move(_normals));
        mesh->SetTriangles(std::move(_triangles));
        mesh->SetColors(std::move(_colors));
        return mesh;
    }

private:
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Vector3> _normals;
    std::vector<std::uint32_t> _triangles;
    std::vector<engine::Vector4> _colors;
};

engine::Vector3 OnCircle(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

void RequirePositive(engine::SettingsReader& settings, std::string_view key, float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) {
        settings.Fail(key, "a number above 0");
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> LeaderMark::RingMesh(float inner, float outer, int segments) {
    FlatMesh mesh;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        mesh.Add(OnCircle(outer, a0, 0.0f), OnCircle(inner, a0, 0.0f), OnCircle(outer, a1, 0.0f), engine::kUp);
        mesh.Add(OnCircle(inner, a0, 0.0f), OnCircle(inner, a1, 0.0f), OnCircle(outer, a1, 0.0f), engine::kUp);
    }
    return mesh.Finish("leader_ring");
}

std::shared_ptr<engine::Mesh> LeaderMark::PointerMesh() {
    FlatMesh mesh;
    // A white-rimmed red arrowhead pointing down, flat in xy and facing +z; the rim sits just
    // behind the red so the two never fight.
    mesh.Add({-0.5f, 0.5f, -0.02f}, {0.5f, 0.5f, -0.02f}, {0.0f, -0.5f, -0.02f}, engine::kForward, kWhiteCap);
    mesh.Add({-0.38f, 0.42f, 0.0f}, {0.38f, 0.42f, 0.0f}, {0.0f, -0.34f, 0.0f}, engine::kForward, kTinted);
    return mesh.Finish("leader_pointer");
}

void LeaderMark::Deserialize(engine::SettingsReader& settings) {
    settings.Read("radius", radius);
    settings.Read("width", width);
    settings.Read("pointerHeight", pointerHeight);
    settings.Read("pointerSize", pointerSize);
    settings.Read("bob", bob);
    settings.Read("periodSeconds", periodSeconds);
    RequirePositive(settings, "radius", radius);
    RequirePositive(settings, "width", width);
    if (!(width < radius)) {
        settings.Fail("width", "a number above 0 and below radius");
    }
    RequirePositive(settings, "pointerSize", pointerSize);
    RequirePositive(settings, "periodSeconds", periodSeconds);
    settings.RequireNotNegative("pointerHeight", pointerHeight);
    settings.RequireNotNegative("bob", bob);
}

void LeaderMark::Start() {
    // A car removed with its level before its first frame needs no mark.
    if (gameObject().destroyPending()) {
        return;
    }
    _car = GetComponent<CarObject>();
    engine::Scene& scene = gameObject().scene();
    engine::GameObject& ring = scene.CreateGameObject("LeaderRing", &transform());
    ring.transform().SetLocalPosition({0.0f, kRingLift, 0.0f});
    auto& ringLook = ring.AddComponent<engine::MeshRenderer>();
    ringLook.SetMesh(RingMesh(radius - width, radius));
    engine::GameObject& pointer = scene.CreateGameObject("LeaderPointer", &transform());
    pointer.transform().SetLocalScale(engine::Vector3(pointerSize));
    auto& pointerLook = pointer.AddComponent<engine::MeshRenderer>();
    pointerLook.SetMesh(PointerMesh());
    _ring = &ring;
    _pointer = &pointer;
    _ringLook = &ringLook;
    _pointerLook = &pointerLook;
    LateUpdate();
}

void LeaderMark::LateUpdate() {
    if (_done || !_ring || !_pointer) {
        return;
    }
    if (!_car || !_car->awaitsFirstStroke()) {
        // The first stroke has begun: the player has found the leader.
        _done = true;
        Show(false);
        return;
    }
    Show(true);
    Pulse();
}

void LeaderMark::Show(bool shown) {
    _ring->SetActive(shown);
    _pointer->SetActive(shown);
}

void LeaderMark::Pulse() {
    // 0 -> 1 -> 0 once a period, easing at both ends.
    const float wave = 0.5f - 0.5f * std::cos(kTwoPi * engine::Time::time() / periodSeconds);
    const bool still = engine::CameraRig::ReducedMotion(gameObject().scene());
    const engine::Vector4 ringColor = glm::mix(kRed, kWhite, wave);
    _ringLook->SetMaterial({ringColor, engine::Vector3(ringColor) * 0.45f});
    _pointerLook->SetMaterial({kRed, engine::Vector3(kRed) * 0.35f});
    const float swell = still ? 1.0f : 1.0f + 0.06f * wave;
    _ring->transform().SetLocalScale(engine::Vector3(swell, 1.0f, swell));
    const float lift = still ? 0.0f : bob * wave;
    _pointer->transform().SetLocalPosition({0.0f, pointerHeight + lift, 0.0f});
    // The arrowhead faces the eye and stands on the screen's own up, right above the car as the
    // player sees it: straight up in the world would lean away from the car near a window's side.
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Transform& eye = camera->transform();
        _pointer->transform().SetPosition(transform().position() + eye.up() * (pointerHeight + lift));
        _pointer->transform().SetRotation(LookRotation(-eye.forward(), eye.up()));
    }
}

}  // namespace Sketchway
