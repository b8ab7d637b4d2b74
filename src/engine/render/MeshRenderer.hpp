// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/Component.hpp"

#include <memory>
#include <string>

namespace engine {

class SettingsReader;

// Shows a mesh with a material where its object stands. Renderers with the same mesh and material
// are drawn together, so a thousand cars cost one draw.
class MeshRenderer final : public Component {
public:
    const std::shared_ptr<const Mesh>& mesh() const noexcept { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    const Material& material() const noexcept { return _material; }
    void SetMaterial(const Material& material) { _material = material; }

    // "mesh" (the name of a built-in shape), "color", "emissive".
    void Deserialize(SettingsReader& settings) override;

private:
    std::shared_ptr<const Mesh> _mesh;
    Material _material;
};

}  // namespace engine
