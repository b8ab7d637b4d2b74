// SPDX-License-Identifier: MIT
#include "engine/ui/PointerCursor.hpp"

#include "engine/scene/Scene.hpp"

namespace engine {

// Looks the pointer state up through the scene, as a reference for writers and as a possibly null
// pointer for readers.
PointerCursor& PointerCursor::Of(Scene& scene) { return scene.System<PointerCursor>(); }

const PointerCursor* PointerCursor::Find(const Scene& scene) { return scene.FindSystem<PointerCursor>(); }

}  // namespace engine
