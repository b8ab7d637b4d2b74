// SPDX-License-Identifier: MIT
#include "ui/UIpm.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "ui/CanvasTextView.hpp"

namespace Pellworth {

// Turns each label request into an object on the canvas and remembers it in `obs` until the
// Destroy trigger fires. Both handlers are bound in the constructor, so the two triggers must be
// set in the context.
UIpm::UIpm(const Ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.Destroy->Subscribe([this] { ClearCanvas(); }));
    AddUnsafe(_ctx.ShowCanvasText->SubscribeWithSkip([this](const CnavasTextObject& obj) { CreateCanvasText(obj); }));
}

void UIpm::ClearCanvas() {
    for (const engine::Ref<engine::GameObject>& label : obs) {
        if (label) {
            engine::Destroy(label);
        }
    }
    obs.clear();
}

void UIpm::CreateCanvasText(const CnavasTextObject& obj) {
    const engine::Camera* camera = engine::Camera::main();
    // With no main camera or no template the request is dropped, not kept for later.
    if (!camera || !_ctx.View) {
        return;
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint(obj.position);
    engine::GameObject& label = engine::Instantiate(*_ctx.View, screen, engine::IdentityRotation(), _ctx.Canvas.get());
    if (auto* view = label.GetComponent<CanvasTextView>()) {
        view->SetMain(obj.str);
    }
    // The label is recorded even if it has no CanvasTextView, so that ClearCanvas still removes
    // it.
    obs.emplace_back(&label);
}

}  // namespace Pellworth
