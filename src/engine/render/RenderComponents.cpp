// SPDX-License-Identifier: MIT
#include "engine/render/RenderComponents.hpp"

#include "engine/render/Animator.hpp"
#include "engine/render/LabelRole.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Scenery.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

// Ties each render component class to the name it is looked up by. The strings are a contract with
// the content: renaming a class is harmless, but changing its string leaves templates and scenes
// that use the old one without a match.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Scenery>("Scenery");
    registry.Register<LabelRole>("LabelRole");
}

}  // namespace engine
