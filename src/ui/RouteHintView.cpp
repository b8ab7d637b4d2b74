// SPDX-License-Identifier: MIT
#include "ui/RouteHintView.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Pellworth {

// Must run before the first SetColor. Read any later, the colours would already be faded, and each
// further fade would be scaled from the weaker value.
void RouteHintView::SaveLooks() {
    // The template's colours are the ghost at its strongest; fading scales their alpha.
    if (_looksSaved) {
        return;
    }
    _looksSaved = true;
    if (ghost) {
        _ghostColor = ghost->color();
    }
    if (hand) {
        _handColor = hand->color();
    }
}

void RouteHintView::Draw(const RouteGhost::Pose& pose) {
    SaveLooks();
    if (ghost) {
        // At the very start of a run the pose holds a single point: the line stays hidden while
        // the hand can already be seen.
        const bool line = pose.shown && pose.points.size() >= 2;
        if (line) {
            ghost->SetPositions(pose.points);
            ghost->SetColor({_ghostColor.r, _ghostColor.g, _ghostColor.b, _ghostColor.a * pose.alpha});
        }
        // Switched on only after the positions and colour are set, so the line does not appear
        // with those of an earlier pose.
        ghost->gameObject().SetActive(line);
    }
    DrawHand(pose);
}

void RouteHintView::DrawHand(const RouteGhost::Pose& pose) {
    if (!hand) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    const engine::Transform* parent = hand->transform().parent();
    const auto* area = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* own = hand->gameObject().GetComponent<engine::RectTransform>();
    engine::Vector3 screen{0.0f};
    // Each part is needed to place the hand, and the pixel sizes are divided by below; if one is
    // missing the hand is hidden rather than left at its old place.
    bool onScreen = pose.shown && camera && area && own && camera->pixelWidth() > 0 && camera->pixelHeight() > 0;
    if (onScreen) {
        screen = camera->WorldToScreenPoint(pose.tip);
        // A tip nearer than the near plane, or behind the camera, has no usable place on the
        // screen.
        onScreen = screen.z > camera->nearClipPlane();
    }
    if (onScreen) {
        const engine::Vector2 size = area->sizeDelta();
        // From pixels counted from the edge to canvas units counted from the middle: pixel 750 of
        // 1000 on an area 500 wide gives 375 - 250 = 125.
        const float x = screen.x / static_cast<float>(camera->pixelWidth()) * size.x - size.x * 0.5f;
        const float y = screen.y / static_cast<float>(camera->pixelHeight()) * size.y - size.y * 0.5f;
        // The image is placed by its centre, so it is lowered by the fingertip's height to bring
        // the finger, not the palm, onto the route.
        own->SetAnchoredPosition({x, y - fingertip});
        hand->SetColor({_handColor.r, _handColor.g, _handColor.b, _handColor.a * pose.alpha});
    }
    hand->gameObject().SetActive(onScreen);
}

void RouteHintView::SetPlaying(bool playing) {
    if (playing == _playing) {
        return;
    }
    _playing = playing;
    // No further pose follows a stop, so the empty one hides the line and the hand here. A start
    // draws nothing: the caller brings the first pose.
    if (!playing) {
        Draw(RouteGhost::Pose{});
    }
    _playingChanged.OnNext(playing);
}

void RouteHintView::SetShowMe(bool shown) {
    // Compared with the button's own state, so visibilityChanged speaks only when the button is
    // really switched.
    if (!showMe || showMe->gameObject().activeSelf() == shown) {
        return;
    }
    showMe->gameObject().SetActive(shown);
    _visibility.OnNext(WidgetVisibility{"showMe", shown});
}

bool RouteHintView::showMeShown() const { return showMe && showMe->gameObject().activeSelf(); }

// Without a button the handle is empty and the listener is never called.
engine::Subscription RouteHintView::OnShowMe(std::function<void()> listener) {
    if (!showMe) {
        return {};
    }
    return showMe->AddListener(std::move(listener));
}

void RouteHintView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("ghost", ghost);
    settings.ReadComponent("hand", hand);
    settings.ReadComponent("showMe", showMe);
    settings.Read("fingertip", fingertip);
}

}  // namespace Pellworth
