// SPDX-License-Identifier: MIT
#include "track/HomeView.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"
#include "vehicles/CloneCarView.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace Pellworth {

// Keeps the label in step with the convoy. It starts at the full start count; StartMoving then
// runs Starting, which sets _leaderLeft, and from there LateUpdate recounts each frame until the
// label has faded out. Call SetMain once, since every call adds another subscription.
void HomeView::SetMain(const ctx& context) {
    _ctx = context;
    if (t) {
        t->SetText(fmt::format("{}", _ctx.startCarCount));
    }
    if (_ctx.StartMoving) {
        _subscriptions.push_back(_ctx.StartMoving->Subscribe([this] { Starting(); }));
    }
}

void HomeView::Starting() {
    _leaderLeft = true;
    if (fx) {
        fx->SetActive(false);
    }
    if (cloud) {
        cloud->SetActive(false);
    }
    ShowCount();
}

// Before the start this is simply the start count; afterwards it counts followers that cannot move
// yet. With 5 start cars and a convoy of 4, _unshown is 1: two followers still waiting give 2 + 1
// = 3, and none waiting gives 0.
int HomeView::carsAtHome() const {
    if (!_leaderLeft) {
        return _ctx.startCarCount;
    }
    const CarList* convoy = _ctx.cars ? _ctx.cars->Value().get() : nullptr;
    if (!convoy) {
        return 0;
    }
    // Entry 0 is the leader, gone; a gate takes cars from the back, so the start followers that
    // are left stay among the first entries.
    const std::size_t starters = std::min(convoy->size(), static_cast<std::size_t>(std::max(_ctx.startCarCount, 1)));
    int waiting = 0;
    // The lower bound of 1 on the start count keeps a negative one from becoming a huge unsigned
    // number; with a count of 0 or 1 this loop does not run.
    for (std::size_t i = 1; i < starters; ++i) {
        const engine::Ref<engine::Transform>& car = (*convoy)[i];
        const auto* follower = car ? car->gameObject().GetComponent<CloneCarView>() : nullptr;
        if (follower && !follower->CanMove()) {
            ++waiting;
        }
    }
    return waiting > 0 ? waiting + _unshown.value_or(0) : 0;
}

void HomeView::ShowCount() {
    if (!t) {
        return;
    }
    t->SetText(fmt::format("{}", carsAtHome()));
}

void HomeView::LateUpdate() {
    // Taken once, from the first convoy seen. Gates change the convoy's size later, and measuring
    // again would mistake cars they took for start cars that were not shown.
    if (!_unshown && _ctx.cars && _ctx.cars->Value()) {
        _unshown = std::max(0, _ctx.startCarCount - static_cast<int>(_ctx.cars->Value()->size()));
    }
    // Switching the label off at the end of the fade also stops the recount here.
    if (!_leaderLeft || !t || !t->gameObject().activeSelf()) {
        return;
    }
    const int count = carsAtHome();
    t->SetText(fmt::format("{}", count));
    if (count > 0) {
        return;
    }
    // Empty: the number goes quietly rather than stand for cars that have left.
    _fade += engine::Time::deltaTime();
    engine::Vector4 color = t->color();
    // Alpha follows the total time faded, not the previous alpha: 0.1 s into a fade of 0.3 s gives
    // about 0.67.
    color.a = std::clamp(1.0f - _fade / kFadeSeconds, 0.0f, 1.0f);
    t->SetColor(color);
    if (_fade >= kFadeSeconds) {
        t->gameObject().SetActive(false);
    }
}

void HomeView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("t", t);
    settings.Read("fx", fx);
    settings.Read("cloud", cloud);
}

void HomeView::OnDestroy() {
    // Ends the callbacks that hold this view's pointer.
    _subscriptions.clear();
    _ctx = {};
}

}  // namespace Pellworth
