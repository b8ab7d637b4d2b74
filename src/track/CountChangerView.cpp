// SPDX-License-Identifier: MIT
#include "track/CountChangerView.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/AnimationPoses.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"
#include "model/IFinisher.hpp"

#include <fmt/format.h>

namespace Pellworth {

namespace {
// Adding gates read as good news, removing ones as a warning.
constexpr engine::Vector3 kAddingColor{0.184f, 0.749f, 0.357f};
constexpr engine::Vector3 kRemovingColor{0.91f, 0.271f, 0.235f};
}  // namespace

// Copies the record's type and value into fields first, because MathElement and Tint read those
// fields and not the record. Changer is dereferenced unchecked, so it must be set. A minus record
// with value 2 gives the label "-2".
void CountChangerView::SetMain(const ctx& context) {
    _ctx = context;
    type = _ctx.Changer->type;
    value = _ctx.Changer->value;
    if (t) {
        t->SetText(fmt::format("{}{}", MathElement(), value));
    }
    Tint();
}

std::string CountChangerView::MathElement() const { return std::string(ChangeTypeSign(type)); }

void CountChangerView::Tint() {
    const bool removes = type == ChangeType::minus || type == ChangeType::devide;
    const engine::Vector3 color = removes ? kRemovingColor : kAddingColor;
    if (!gates) {
        return;
    }
    if (auto* renderer = gates->GetComponentInChildren<engine::MeshRenderer>(true)) {
        engine::Material material = renderer->material();
        // Only the colour channels change; the material keeps its own alpha. This is a local copy,
        // so the tint shows only once SetMaterial hands it back.
        material.color = engine::Vector4(color, material.color.a);
        renderer->SetMaterial(material);
        // Barred when it takes cars away, so the sign never rests on colour alone.
        if (auto shape = engine::ProceduralMeshes::Find(removes ? "gate_arch_remove" : "gate_arch")) {
            // When no shape is found under the name, the gate keeps the mesh it already has.
            renderer->SetMesh(std::move(shape));
        }
    }
}

void CountChangerView::OnTriggerEnter(engine::BoxCollider& other) {
    // Anything without an IFinisher passes through and leaves the gate unspent. The same goes for
    // a gate whose Enter is empty, as it is before SetMain and after OnDestroy.
    if (!other.gameObject().GetComponent<IFinisher>() || !_ctx.Enter) {
        return;
    }
    // CountChangerPm subscribes to this trigger and passes the gate's record on from there; the
    // view itself changes no count.
    _ctx.Enter->Notify();
    if (gates) {
        if (auto* animator = gates->GetComponent<engine::Animator>()) {
            animator->SetTrigger("pop");
            // With an animator the gateway has to stay active while the pop plays, so hiding it is
            // left to the coroutine. Without one there is nothing to wait for and it is hidden at
            // once.
            StartCoroutine(HideWhenPopped());
        } else {
            gates->SetActive(false);
        }
    }
    if (fx) {
        fx->SetActive(true);
    }
    if (fx2) {
        fx2->SetActive(false);
    }
    // Spent: the rest of the convoy drives through without a second change.
    if (auto* own = GetComponent<engine::BoxCollider>()) {
        own->SetEnabled(false);
    }
}

engine::Task CountChangerView::HideWhenPopped() {
    // The wait is timed by kPopSeconds and does not ask the animator, so the constant has to match
    // the length of the pop.
    const float end = engine::Time::time() + engine::AnimationPoses::kPopSeconds;
    while (engine::Time::time() < end) {
        co_await engine::NextFrame();
    }
    // Checked again because the gateway may have been destroyed during the frames spent waiting.
    if (gates) {
        gates->SetActive(false);
    }
}

void CountChangerView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("t", t);
    settings.Read("gates", gates);
    settings.Read("fx", fx);
    settings.Read("fx2", fx2);
}

void CountChangerView::OnDestroy() { _ctx = {}; }

}  // namespace Pellworth
