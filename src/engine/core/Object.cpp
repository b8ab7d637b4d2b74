// SPDX-License-Identifier: MIT
#include "engine/core/Object.hpp"

#include "engine/core/ObjectRegistry.hpp"

namespace engine {

// Takes a registry slot on construction and releases it on destruction, ending the id's life.
Object::Object() : _instanceId(ObjectRegistry::Register()) {}

Object::~Object() { ObjectRegistry::Release(_instanceId); }

}  // namespace engine
