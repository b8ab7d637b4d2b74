/*
 * Ties engine component types to the text names that content uses for them, through one Register
 * call per type on the registry passed in. It keeps no state of its own, so the names can be
 * looked up only in a registry that has been through this call.
 */
#include "engine/core/EngineComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // Each string is matched against content, so renaming one breaks templates and scenes that use
    // it.
    registry.Register<Camera>("Camera");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Text>("Text");
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<EventSystem>("EventSystem");
}

}  // namespace engine
