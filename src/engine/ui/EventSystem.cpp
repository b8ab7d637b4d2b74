#include "engine/ui/EventSystem.hpp"

namespace engine {

bool EventSystem::IsPointerOverGameObject(int /*fingerId*/) { return false; }

Ref<GameObject> EventSystem::currentSelectedGameObject() { return nullptr; }

}  // namespace engine
