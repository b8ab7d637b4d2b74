// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Component.hpp"

#include <functional>

namespace engine {

class SettingsReader;

// A pressable element: a finger that goes down and comes up on it clicks it, and pressing it
// selects it in the event system. Its rectangle is its object's RectTransform.
class Button final : public Component {
public:
    // The listener is called on every click for as long as the handle is kept.
    [[nodiscard]] Subscription AddListener(std::function<void()> listener);

    bool interactable() const noexcept { return _interactable; }
    void SetInteractable(bool interactable) noexcept { _interactable = interactable; }
    // Shown and interactable: only such a button can be pressed.
    bool IsInteractable() const noexcept;

    // A click, as the event system delivers one; does nothing on a button that cannot be pressed.
    void Click();
    int clickCount() const noexcept { return _clickCount; }

    // "interactable".
    void Deserialize(SettingsReader& settings) override;

private:
    Subject<Unit> _onClick;
    int _clickCount = 0;
    bool _interactable = true;
};

}  // namespace engine
