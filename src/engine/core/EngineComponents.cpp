#include "engine/core/EngineComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Text>("Text");
}

}  // namespace engine
