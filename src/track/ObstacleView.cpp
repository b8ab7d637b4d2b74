// SPDX-License-Identifier: MIT
#include "track/ObstacleView.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "model/IFinisher.hpp"

#include <memory>

namespace Pellworth {

namespace {

// Hazard yellow and near black, kept as they are whatever the model's own colour.
constexpr engine::Vector4 kHazardYellow{1.0f, 0.784f, 0.239f, 0.0f};
constexpr engine::Vector4 kHazardDark{0.106f, 0.106f, 0.106f, 0.0f};
constexpr float kHazardBandWidth = 0.45f;

// Walks the whole tree below the transform. A node without a mesh is left alone, but its children
// are still visited. Each striped mesh is a new object set on its own renderer, so the source mesh
// stays unchanged for others that share it.
void Stripe(engine::Transform& transform) {
    if (auto* renderer = transform.gameObject().GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh()) {
        const engine::ProceduralMeshes::Stripes stripes{.shownSize = transform.lossyScale(),
                                                        .width = kHazardBandWidth,
                                                        .first = kHazardYellow,
                                                        .second = kHazardDark};
        renderer->SetMesh(
            std::make_shared<const engine::Mesh>(engine::ProceduralMeshes::Striped(*renderer->mesh(), stripes)));
    }
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        Stripe(transform.GetChild(i));
    }
}

}  // namespace

void ObstacleView::SetMain(const ctx& context) {
    _ctx = context;
    type = _ctx._type;
}

void ObstacleView::ShowHazardStripes() {
    // A second pass would take the already striped meshes as its source, so repeated calls stop
    // here.
    if (_hazardStripes) {
        return;
    }
    _hazardStripes = true;
    Stripe(transform());
}

// The order matters: hitting holds the kind before Crash runs, so code reached from that call can
// read what was hit. It is emptied straight afterwards so that a later loss does not find a stale
// kind, and the crash trigger fires last, once the car has been told.
void ObstacleView::OnTriggerEnter(engine::BoxCollider& other) {
    IFinisher* car = other.gameObject().GetComponent<IFinisher>();
    if (!car) {
        return;
    }
    if (_ctx.hitting) {
        _ctx.hitting->SetValue(type);
    }
    car->Crash();
    if (_ctx.hitting) {
        _ctx.hitting->SetValue(std::nullopt);
    }
    if (_ctx.crash) {
        _ctx.crash->Notify();
    }
}

// Lets go of the shared trigger and property; a touch after this would still crash the car but
// report nothing.
void ObstacleView::OnDestroy() { _ctx = {}; }

}  // namespace Pellworth
