// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"

#include <vector>

namespace engine {

class Button;

// Turns fingers into presses and clicks of the user interface, and answers the two questions the
// game asks about the pointer: is a finger over an element, and is an element selected. A finger
// going down on a button selects it (anywhere else clears the selection); coming up on the button
// it went down on clicks it. It works on the fingers of the frame before the game's every-frame
// readers run, so a press is known to them in the frame it happens. Without an event system in
// the scene, nothing is ever over the user interface.
class EventSystem final : public Component {
public:
    ~EventSystem() override;

    // The first woken, running event system of the current scene, or none.
    static EventSystem* current();

    static bool IsPointerOverGameObject(int fingerId);
    static Ref<GameObject> currentSelectedGameObject();

    // The elements under a screen point that take fingers, topmost first: shown images and
    // labels that are raycast targets, and pressable buttons.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);

    void SetSelectedGameObject(GameObject* selected) { _selected = selected; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Pointer {
        int fingerId = 0;
        Ref<GameObject> over;
        Ref<Button> pressed;
    };

    Pointer& PointerFor(int fingerId);
    bool IsOver(int fingerId) const;

    std::vector<Pointer> _pointers;
    Ref<GameObject> _selected;
};

}  // namespace engine
