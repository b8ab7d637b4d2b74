// SPDX-License-Identifier: MIT
#include "vehicles/CarObjectSituation.hpp"

namespace Sketchway {

CarObjectSituation::CarObjectSituation(const engine::Ref<engine::Transform>& obj) {
    if (obj) {
        position = obj->position();
        rotation = obj->rotation();
    }
}

void CarObjectSituation::setValueFor(const engine::Ref<engine::Transform>& obj) const {
    if (!obj) {
        return;
    }
    // A pose saved from no transform has no rotation to give back.
    const bool hasRotation = glm::dot(rotation, rotation) > 0.0f;
    obj->SetPositionAndRotation(position, hasRotation ? rotation : engine::IdentityRotation());
}

}  // namespace Sketchway
