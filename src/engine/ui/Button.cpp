// SPDX-License-Identifier: MIT
#include "engine/ui/Button.hpp"

#include "engine/scene/SettingsReader.hpp"

namespace engine {

// Turns clicks into notifications: listeners subscribe to one subject, and Click pushes to it only
// while the button is interactable, active and enabled.
Subscription Button::AddListener(std::function<void()> listener) {
    return _onClick.Subscribe([listener = std::move(listener)](const Unit&) {
        if (listener) {
            listener();
        }
    });
}

bool Button::IsInteractable() const noexcept { return _interactable && isActiveAndEnabled(); }

void Button::Click() {
    if (!IsInteractable()) {
        return;
    }
    // Counted before the listeners run, so a listener that reads the count finds this click
    // included.
    ++_clickCount;
    _onClick.OnNext(Unit{});
}

void Button::Deserialize(SettingsReader& settings) { settings.Read("interactable", _interactable); }

}  // namespace engine
