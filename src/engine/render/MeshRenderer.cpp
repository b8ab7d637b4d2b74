// SPDX-License-Identifier: MIT
#include "engine/render/MeshRenderer.hpp"

#include "engine/render/ProceduralMeshes.hpp"
#include "engine/scene/SettingsReader.hpp"

namespace engine {

// Turns settings into a mesh, looked up among the named shapes, and a material's two colours.
void MeshRenderer::Deserialize(SettingsReader& settings) {
    if (settings.Has("mesh")) {
        std::string name;
        settings.Read("mesh", name);
        _mesh = ProceduralMeshes::Find(name);
        if (!_mesh) {
            settings.Fail("mesh", "the name of a built-in shape (" + ProceduralMeshes::NameList() + ")");
        }
    }
    settings.ReadColor("color", _material.color);
    // ReadColor fills four components while the material keeps three, so the present value goes in
    // with alpha 1 and the alpha is dropped afterwards.
    Vector4 emissive{_material.emissive, 1.0f};
    settings.ReadColor("emissive", emissive);
    _material.emissive = Vector3(emissive);
}

}  // namespace engine
