#include "ui/TutorView.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"

namespace Pellworth {

namespace {
constexpr float kReshowSeconds = 30.0f;
}

void TutorView::SetMain(const ctx& context) {
    _subscriptions.clear();
    _ctx = context;
    alive = true;
    _subscriptions.push_back(_ctx.onClick->Subscribe([this] { Touched(); }));
    SetVisible(true);
}

void TutorView::Touched() {
    SetVisible(false);
    _isClicked = true;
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
    if (gameObject().activeSelf() == visible) {
        return;
    }
    gameObject().SetActive(visible);
    _visibility.OnNext(visible);
}

void TutorView::OnDestroy() { _subscriptions.clear(); }

}  // namespace Pellworth
