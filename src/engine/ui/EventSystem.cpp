// SPDX-License-Identifier: MIT
#include "engine/ui/EventSystem.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {

namespace {

// Hit-tests the fingers against the current scene's canvases and turns their phases into presses,
// selection and clicks. Update forgets the fingers that are gone, then takes the topmost hit for
// each touch, records it in that finger's Pointer and acts on the phase. The static questions
// about pointer and selection go to the first active event system of the current scene and read
// this stored state, so a finger's answer dates from the last Update.
std::vector<EventSystem*>& WokenEventSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// One active raycast target or one interactable button is enough. A button that is not
// interactable does not hide its object from fingers if an image beside it still takes them.
bool TakesFingers(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            if (graphic->raycastTarget() && graphic->isActiveAndEnabled()) {
                return true;
            }
        } else if (const auto* button = dynamic_cast<const Button*>(component.get())) {
            if (button->IsInteractable()) {
                return true;
            }
        }
    }
    return false;
}

// Depth-first in drawing order, so the later a hit, the higher it lies.
void CollectHits(GameObject& object, Vector2 point, std::vector<GameObject*>& hits) {
    // An inactive object ends its whole branch, while a missing rectangle or a miss skips only the
    // object itself: children that stick out of their parent can still be hit.
    if (!object.activeInHierarchy()) {
        return;
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>();
        rect && TakesFingers(object) && rect->worldRect().Contains(point)) {
        hits.push_back(&object);
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        CollectHits(object.transform().GetChild(i).gameObject(), point, hits);
    }
}

// The button that handles a press on the object: its own or its nearest ancestor's.
Button* PressHandler(GameObject* object) {
    // Climbing lets a label or image inside a button pass the press on to it. A button that is not
    // interactable is passed over, and the search goes on among its ancestors.
    for (Transform* at = object ? &object->transform() : nullptr; at; at = at->parent()) {
        if (Button* button = at->gameObject().GetComponent<Button>(); button && button->IsInteractable()) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem::~EventSystem() { std::erase(WokenEventSystems(), this); }

EventSystem* EventSystem::current() {
    if (!Scene::HasCurrent()) {
        return nullptr;
    }
    const Scene& scene = Scene::Current();
    for (EventSystem* system : WokenEventSystems()) {
        if (&system->gameObject().scene() == &scene && system->isActiveAndEnabled()) {
            return system;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    const EventSystem* system = current();
    return system && system->IsOver(fingerId);
}

Ref<GameObject> EventSystem::currentSelectedGameObject() {
    const EventSystem* system = current();
    return system ? system->_selected : nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<GameObject*> hits;
    for (Canvas* canvas : Canvas::allCanvases()) {
        // A finger meets the rectangles of this frame's screen, as drawn, even when the window
        // changed shape after the canvas's last update.
        canvas->Refresh();
        CollectHits(canvas->gameObject(), screenPoint, hits);
    }
    // Hits arrive in drawing order, canvas by canvas, so A, its child B and a later sibling C
    // become C, B, A, with the last drawn in front.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void EventSystem::Awake() { WokenEventSystems().push_back(this); }

void EventSystem::Update() {
    const std::vector<Touch> touches = Input::touches();
    // A finger keeps its entry as long as it is in the touch list, including the frame in which it
    // ends, so that the release can still find the button it pressed.
    std::erase_if(_pointers, [&touches](const Pointer& pointer) {
        return std::none_of(touches.begin(), touches.end(),
                            [&pointer](const Touch& touch) { return touch.fingerId == pointer.fingerId; });
    });
    for (const Touch& touch : touches) {
        const std::vector<GameObject*> hits = RaycastAll(touch.position);
        GameObject* top = hits.empty() ? nullptr : hits.front();
        // A click may change the user interface, so the pointer is looked up afresh each time.
        PointerFor(touch.fingerId).over = top;
        switch (touch.phase) {
            case TouchPhase::Began: {
                Button* button = PressHandler(top);
                PointerFor(touch.fingerId).pressed = button;
                _selected = button ? &button->gameObject() : nullptr;
                break;
            }
            case TouchPhase::Ended: {
                Button* pressed = PointerFor(touch.fingerId).pressed.get();
                // The press is used up before Click runs, so the listeners may change the pointers
                // or the interface without leaving a stale press behind.
                PointerFor(touch.fingerId).pressed = nullptr;
                // Compares buttons, not the objects hit: going down on a button's label and coming
                // up on its image still clicks. Coming up elsewhere, or after the button stopped
                // being interactable, does not.
                if (pressed && PressHandler(top) == pressed) {
                    pressed->Click();
                }
                break;
            }
            case TouchPhase::Canceled:
                // Drops the press without a click; the selection made when the finger went down
                // stays.
                PointerFor(touch.fingerId).pressed = nullptr;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
}

void EventSystem::OnDisable() {
    // A press does not survive the event system being switched off.
    for (Pointer& pointer : _pointers) {
        pointer.pressed = nullptr;
    }
}

// Finds the finger's entry or adds an empty one. The reference holds only until the list next
// changes, since adding or erasing may move the entries, so callers use it at once.
EventSystem::Pointer& EventSystem::PointerFor(int fingerId) {
    for (Pointer& pointer : _pointers) {
        if (pointer.fingerId == fingerId) {
            return pointer;
        }
    }
    _pointers.push_back(Pointer{fingerId, nullptr, nullptr});
    return _pointers.back();
}

bool EventSystem::IsOver(int fingerId) const {
    return std::any_of(_pointers.begin(), _pointers.end(), [fingerId](const Pointer& pointer) {
        // The element may have been destroyed or hidden since the last Update stored it, and then
        // no longer counts.
        return pointer.fingerId == fingerId && pointer.over.alive() && pointer.over->activeInHierarchy();
    });
}

}  // namespace engine
