// SPDX-License-Identifier: MIT
#include "ui/CarCounterUIView.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/ui/Canvas.hpp"

#include <fmt/format.h>

namespace Pellworth {

namespace {
// Keeps a text label at the number of cars and moves it along with the main car on the screen.
// SetMain stores the context, gives the canvas its camera and subscribes: a new count writes the
// text and goes to Bump, the start trigger shows the object and starts Positioning, and the finish
// trigger hides it. Positioning then places the label once a frame until the level is over. The
// handlers capture this, so they are dropped both on a new binding and in OnDestroy.
constexpr float kCanvasPlaneDistance = 240.0f;
}

void CarCounterUIView::SetMain(const ctx& context) {
    _subscriptions.clear();
    _ctx = context;
    if (engine::Transform* canvas = _ctx.canvas.get()) {
        mCanvas = canvas->gameObject().GetComponent<engine::RectTransform>();
        if (auto* component = canvas->gameObject().GetComponent<engine::Canvas>()) {
            component->SetWorldCamera(engine::Camera::main());
            component->SetPlaneDistance(kCanvasPlaneDistance);
        }
    }
    r = GetComponent<engine::RectTransform>();
    _subscriptions.push_back(_ctx.carsCount->Subscribe([this](const int&) {
        if (tx) {
            tx->SetText(fmt::format("{0}", _ctx.carsCount->Value()));
        }
        Bump(_ctx.carsCount->Value());
    }));
    _subscriptions.push_back(_ctx.startMoving->Subscribe([this] {
        // Shown first: a hidden label runs no routines.
        gameObject().SetActive(true);
        StartCoroutine(Positioning());
    }));
    _subscriptions.push_back(_ctx.finished->Subscribe([this] { gameObject().SetActive(false); }));
    // A lost level's panel tells the count; the label fades rather than lie on the panel.
    if (_ctx.gameState) {
        _subscriptions.push_back(_ctx.gameState->Subscribe([this](const GameState& state) {
            if (state == GameState::GAMEOVER && tx) {
                const engine::Vector4 color = tx->color();
                tx->SetColor({color.r, color.g, color.b, 0.0f});
            }
        }));
    }
}

engine::Task CarCounterUIView::Positioning() {
    Allign();
    while (true) {
        const GameState state = _ctx.gameState->Value();
        // Ends the routine for good; the next start trigger begins a new one.
        if (state == GameState::FINISH || state == GameState::GAMEOVER || !r || !_ctx.mainCar) {
            co_return;
        }
        const engine::Camera* camera = engine::Camera::main();
        if (camera && mCanvas) {
            const engine::Vector3 s = camera->WorldToScreenPoint(_ctx.mainCar->position());
            const engine::Rect area = mCanvas->rect();
            const float pw = static_cast<float>(camera->pixelWidth());
            const float ph = static_cast<float>(camera->pixelHeight());
            const engine::Vector2 size = mCanvas->sizeDelta();
            // Screen pixels become canvas units measured from the canvas centre. With a screen
            // 1080 wide and a canvas 540 wide, a car at pixel 810 gives 810 * 0.5 - 270 = 135, to
            // which the offset is added.
            r->SetAnchoredPosition({s.x * (area.width() / pw) - size.x * 0.5f + offset.x,
                                    s.y * (area.height() / ph) - size.y * 0.5f + offset.y});
        }
        co_await engine::NextFrame();
    }
}

void CarCounterUIView::Bump(int count) {
    // Every change after the first value bumps the label, in the frame the gate sounds.
    if (_shownCount && count != *_shownCount && _bump.Begin(tx)) {
        StartCoroutine(_bump.Run());
    }
    // Stored even when no bump began, so the next value is compared with the latest one: 5 then 5
    // again does nothing, 5 then 3 bumps.
    _shownCount = count;
}

void CarCounterUIView::Allign() {
    if (!r) {
        return;
    }
    r->transform().SetLocalRotation(engine::IdentityRotation());
    const engine::Vector3 world = r->transform().position();
    r->transform().SetLocalPosition({world.x, world.y, 0.0f});
}

void CarCounterUIView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("tx", tx);
    settings.Read("offsetX", offset.x);
    settings.Read("offsetY", offset.y);
}

void CarCounterUIView::OnDestroy() { _subscriptions.clear(); }

}  // namespace Pellworth
