/*
 * Writes the starting car count once, then waits for StartMoving, whose firing switches fx and
 * cloud off.
 */
#include "track/HomeView.hpp"

#include "engine/scene/SettingsReader.hpp"

#include <fmt/format.h>

namespace Pellworth {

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
    if (fx) {
        fx->SetActive(false);
    }
    if (cloud) {
        cloud->SetActive(false);
    }
}

void HomeView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("t", t);
    settings.Read("fx", fx);
    settings.Read("cloud", cloud);
}

void HomeView::OnDestroy() {
    // The callback captures this view, so its subscription must not outlive the object.
    _subscriptions.clear();
    _ctx = {};
}

}  // namespace Pellworth
