#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

// Answers the two questions the game asks the user interface about the pointer: is a finger over
// an element, and is an element selected. Without user-interface elements, nothing ever is.
class EventSystem {
public:
    static bool IsPointerOverGameObject(int fingerId);
    static Ref<GameObject> currentSelectedGameObject();
};

}  // namespace engine
