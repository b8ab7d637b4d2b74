// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/Mesh.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The low-poly shapes templates name, each made once on first use and shared. The plain shapes
// ("box", "plane", "cylinder") are built in; the game registers its own at start-up, before any
// content is read. Every shape fills the unit cube centred on the origin (a template's scale gives
// its size), faces +z, and has flat faces with outward normals.
class ProceduralMeshes final {
public:
    // Makes `maker`'s shape nameable as `name`, in place of any shape of that name. A shape too
    // large to make where nothing is drawn declares the box it fills: it is made when first drawn.
    static void Register(std::string name, Mesh::Maker maker, std::optional<Mesh::Bounds> bounds = std::nullopt);
    // The shape of that name, or none.
    static std::shared_ptr<const Mesh> Find(std::string_view name);
    // Every name, comma separated, for messages.
    static std::string NameList();

    // A unit box centred on the origin.
    static Mesh Box();
    // A flat quad of the given size on the xz plane, facing up.
    static Mesh Plane(float width, float depth);
    // Upright, diameter and height 1.
    static Mesh Cylinder(int segments = 16);

    // The renderer shades a field (a flat shape drawn with the field shader) in kGrassCells x
    // kGrassCells cells over its unit square, some of them darker patches.
    static constexpr int kGrassCells = 120;
    // Whether the cell i along x and j along z, from the field's -x -z corner, is a darker patch.
    static bool GrassPatch(int i, int j);
    // What a patch's paint is multiplied by.
    static Vector3 GrassPatchTint();

    // Diagonal bands painted over a shape, for a warning that it is not what it seems.
    struct Stripes {
        Vector3 shownSize{1.0f};  // the scale the shape is shown at, so that bands keep their width
        float width = 0.4f;       // of one band, in shown units, across the diagonal x + y
        float from = -0.5f;       // the heights of the unit cube the bands cover; the rest keeps its paint
        float to = 0.5f;
        Vector4 first{1.0f, 1.0f, 1.0f, 0.0f};  // paints of the two bands, as in Mesh::colors
        Vector4 second{0.0f, 0.0f, 0.0f, 0.0f};
    };
    // A copy of the shape with its faces cut along the bands and painted by them; the outline,
    // normals and winding are those of the source.
    static Mesh Striped(const Mesh& source, const Stripes& stripes);
};

}  // namespace engine
