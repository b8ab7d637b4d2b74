#pragma once

#include "engine/render/Mesh.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The built-in low-poly shapes templates name: each made once and shared.
class ProceduralMeshes final {
public:
    // The shape of that name, or none.
    static std::shared_ptr<const Mesh> Find(std::string_view name);
    // Every name, comma separated, for messages.
    static std::string NameList();

    // A unit box centred on the origin.
    static Mesh Box();
    // A flat quad of the given size on the xz plane, facing up.
    static Mesh Plane(float width, float depth);
};

}  // namespace engine
