// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"

#include <memory>

namespace Sketchway {

class CarObject;

// Marks the leader while its first route can be drawn: a ring on the ground around it that
// pulses between red and white, and a pointer bobbing high above it, over the heads of the
// followers that stand with it in the home. Both go the moment a stroke begins on the car.
class LeaderMark final : public engine::Component {
public:
    static constexpr engine::Vector4 kRed{0.94f, 0.28f, 0.24f, 1.0f};  // #F0483E
    static constexpr engine::Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    bool shown() const noexcept { return _ring && _ring->activeSelf(); }
    const engine::Ref<engine::GameObject>& ring() const noexcept { return _ring; }
    const engine::Ref<engine::GameObject>& pointer() const noexcept { return _pointer; }

    // The two shapes of the mark: a flat ring on the xz plane facing up, between the radii, and an
    // arrowhead pointing down in the unit square of the xy plane, facing +z.
    static std::shared_ptr<engine::Mesh> RingMesh(float inner, float outer, int segments = 48);
    static std::shared_ptr<engine::Mesh> PointerMesh();

    // "radius", "width", "pointerHeight", "pointerSize", "bob", "periodSeconds".
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Start() override;
    // After the car's own step, so the mark goes in the very frame the stroke begins.
    void LateUpdate() override;

private:
    void Show(bool shown);
    void Pulse();

    float radius = 2.3f;
    float width = 0.35f;
    float pointerHeight = 3.4f;
    float pointerSize = 0.9f;
    float bob = 0.35f;
    float periodSeconds = 1.2f;

    engine::Ref<CarObject> _car;
    engine::Ref<engine::GameObject> _ring;
    engine::Ref<engine::GameObject> _pointer;
    engine::Ref<engine::MeshRenderer> _ringLook;
    engine::Ref<engine::MeshRenderer> _pointerLook;
    bool _done = false;
};

}  // namespace Sketchway
