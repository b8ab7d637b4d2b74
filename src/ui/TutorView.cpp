// SPDX-License-Identifier: MIT
#include "ui/TutorView.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "model/Strings.hpp"

#include <algorithm>

namespace Pellworth {

namespace {
// Shows, hides and moves a hint on the canvas. SetMain binds taps to Touched, which hides the hint
// and may start Waiter's countdown. PointAt puts the hint at a place in the world and StopPointing
// undoes that; between the two, `_pointing` makes Touched ignore taps. Showing and hiding go
// through SetVisible, which also tells the observers of `_visibility`.
constexpr float kReshowSeconds = 30.0f;
// From the hint's centre up to the hand's fingertip, and the hint's half extent, in canvas units.
constexpr float kFingertipAbove = 140.0f;
constexpr float kHalfWidth = 350.0f;
constexpr float kBelowFingertip = 400.0f;
constexpr float kMargin = 48.0f;
}  // namespace

void TutorView::SetMain(const ctx& context) {
    // Dropping the old subscription first keeps a second SetMain from leaving two handlers that
    // both call Touched.
    _subscriptions.clear();
    _ctx = context;
    alive = true;
    _subscriptions.push_back(_ctx.onClick->Subscribe([this] { Touched(); }));
    SetVisible(true);
}

void TutorView::Touched() {
    // Pointing at the leader waits for a new stroke, not for any tap.
    if (_pointing) {
        return;
    }
    SetVisible(false);
    _isClicked = true;
    // A countdown with time left blocks a second one; `_isClicked` is set before this test, so a
    // running Waiter sees the tap on its next pass.
    if (!(_time > 0.0f)) {
        StartCoroutine(Waiter());
    }
}

engine::Task TutorView::Waiter() {
    _isClicked = false;
    _time = kReshowSeconds;
    while (true) {
        if (_isClicked) {
            co_return;
        }
        // Each pass takes one frame's time off and then yields. A tap ends the wait above, and a
        // false `alive` ends it without showing the hint.
        if (_time > 0.0f && alive) {
            _time -= engine::Time::deltaTime();
            co_await engine::NextFrame();
            continue;
        }
        if (alive) {
            SetVisible(true);
        }
        co_return;
    }
}

void TutorView::SetVisible(bool visible) {
    // Observers hear real changes only, so a PointAt repeated every frame sends one event, not one
    // per frame.
    if (gameObject().activeSelf() == visible) {
        return;
    }
    gameObject().SetActive(visible);
    _visibility.OnNext(visible);
}

void TutorView::OnDestroy() { _subscriptions.clear(); }

void TutorView::PointAt(engine::Vector3 world) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Transform* parent = transform().parent();
    const auto* area = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Leaving before any field changes keeps `_pointing` false, and the pixel sizes divide below,
    // so they must not be zero.
    if (!camera || !area || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) {
        return;
    }
    // The resting place and text are read once, before the first move; a later call would read the
    // pointing position instead.
    if (!_restSaved) {
        _restSaved = true;
        // Kept as the anchored position, so that a window resized while pointing puts the hint
        // back at its anchor.
        const engine::RectTransform* own = GetComponent<engine::RectTransform>();
        const engine::Vector3 local = transform().localPosition();
        const engine::Vector2 rest = own ? own->anchoredPosition() : engine::Vector2(local.x, local.y);
        _restPosition = {rest.x, rest.y, local.z};
        _restText = hint ? hint->text() : std::string();
    }
    _pointing = true;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    const engine::Vector2 size = area->sizeDelta();
    // Pixels become canvas units counted from the middle: pixel 270 of 540 on a canvas 1080 wide
    // gives 540 - 540 = 0.
    const float x = screen.x / static_cast<float>(camera->pixelWidth()) * size.x - size.x * 0.5f;
    const float y = screen.y / static_cast<float>(camera->pixelHeight()) * size.y - size.y * 0.5f;
    // The whole hint stays on the screen, even for a car at its very edge.
    const float halfW = std::max(0.0f, size.x * 0.5f - kHalfWidth - kMargin);
    const float low = -size.y * 0.5f + kBelowFingertip + kMargin;
    const float high = size.y * 0.5f - kMargin;
    // On a canvas of 1080 by 1920, x stays within 142 of the middle and the fingertip between -512
    // and 912; taking off 140 then gives the hint's centre. The inner max keeps the lower bound
    // from passing the upper one on a low canvas, which std::clamp does not allow.
    transform().SetLocalPosition(
        {std::clamp(x, -halfW, halfW), std::clamp(y, low, std::max(low, high)) - kFingertipAbove, _restPosition.z});
    if (hint) {
        hint->SetText(Strings::Of(gameObject().scene()).Get("tutor.draw_on"));
    }
    SetVisible(true);
}

void TutorView::StopPointing() {
    // Without this test a call with no PointAt before it would move the hint to an unsaved rest
    // position and hide it.
    if (!_pointing) {
        return;
    }
    _pointing = false;
    if (engine::RectTransform* own = GetComponent<engine::RectTransform>()) {
        own->SetAnchoredPosition({_restPosition.x, _restPosition.y});
    } else {
        transform().SetLocalPosition(_restPosition);
    }
    if (hint) {
        hint->SetText(_restText);
    }
    SetVisible(false);
}

void TutorView::LendHand(bool lent) {
    if (hand) {
        hand->SetActive(!lent);
    }
}

void TutorView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("hint", hint);
    settings.Read("hand", hand);
    settings.ReadComponent("routeHint", _routeHint);
}

}  // namespace Pellworth
