// SPDX-License-Identifier: MIT
#include "ui/CoinsCounterView.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Awaitables.hpp"

#include <string>

namespace Pellworth {

namespace {

// Takes the nudge back however the routine ends: at the end of the frame, or cancelled because
// the counter was hidden or destroyed in between, so the inset always ends where it started.
class InsetNudge {
public:
    explicit InsetNudge(engine::Ref<engine::HorizontalLayoutGroup> group) : _group(std::move(group)) {
        _group->padding().left += 1;
    }
    InsetNudge(const InsetNudge&) = delete;
    InsetNudge& operator=(const InsetNudge&) = delete;
    ~InsetNudge() {
        if (engine::HorizontalLayoutGroup* alive = _group.get()) {
            alive->padding().left -= 1;
        }
    }

private:
    engine::Ref<engine::HorizontalLayoutGroup> _group;
};

}  // namespace

void CoinsCounterView::SetMain(const ctx& context) {
    _subscriptions.clear();
    _ctx = context;
    _subscriptions.push_back(_ctx.shopCurrencyAmount->Subscribe([this](const int& amount) { Change(amount); }));
}

void CoinsCounterView::Change(int x) {
    if (tx) {
        tx->SetText(std::to_string(x));
    }
    // A hidden counter runs no routines; it lays itself out when it is shown again.
    if (_back && gameObject().activeInHierarchy()) {
        StartCoroutine(Rest());
    }
    // A coin taken bumps the amount in the frame its chime sounds; the first value only shows.
    if (_shown && x > *_shown && _bump.Begin(tx)) {
        StartCoroutine(_bump.Run());
    }
    _shown = x;
}

engine::Task CoinsCounterView::Rest() {
    const InsetNudge nudge(_back);
    co_await engine::EndOfFrame();
}

void CoinsCounterView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("tx", tx);
    settings.ReadComponent("_back", _back);
}

void CoinsCounterView::OnDestroy() { _subscriptions.clear(); }

}  // namespace Pellworth
