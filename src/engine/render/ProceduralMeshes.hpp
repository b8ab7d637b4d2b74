#pragma once

#include "engine/render/Mesh.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The built-in low-poly shapes templates name: each made once and shared. Every shape fills the
// unit cube centred on the origin (a template's scale gives its size; each is modelled at the
// proportions named below, where it looks right), faces +z, and has flat faces with outward
// normals. Parts that keep their own colour (tyres, glass, stripes) are painted in the mesh; the
// rest takes the material's colour.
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
    // Upright, diameter and height 1.
    static Mesh Cylinder(int segments = 16);
    // A car of a body, a glazed cabin, lights and four wheels, modelled at 1.41 x 1.37 x 2.64.
    static Mesh Car();
    // The other car bodies the garage sells, each in the car's box (a lower one leaves its top
    // empty) and each with a silhouette of its own.
    static Mesh Pickup();
    static Mesh Van();
    static Mesh SportsCar();
    static Mesh Bus();
    static Mesh Jeep();
    // The shape names of every car body, the plain car first.
    static std::vector<std::string> CarBodies();
    // Two pale posts and a banner across their tops over an open way, modelled at 6 x 3 x 0.3.
    static Mesh GateArch();
    // The same gate with its banner barred diagonally: the shape of a gate that takes cars away.
    static Mesh GateArchRemove();
    // A traffic cone on its base with a white band, modelled at 0.8 x 1.2 x 0.8.
    static Mesh Cone();
    // A road barrier with a sloped profile, modelled at 4 x 1 x 0.8.
    static Mesh Barrier();
    // A wooden pallet of slats on blocks, modelled at 2 x 0.4 x 2.
    static Mesh Pallet();
    // A wheeled waste container with a lid, modelled at 3 x 2 x 2.
    static Mesh Container();
    // A stack of logs with pale cut ends, modelled at 3 x 1.2 x 2.
    static Mesh WoodPile();
    // A coin standing on edge, facing z, with a raised centre, modelled at 0.8 x 0.8 x 0.15.
    static Mesh Coin();
    // The start pad with a raised rim and parking stripes, modelled at 7 x 0.1 x 7.
    static Mesh Home();
    // Two pillars under a chequered banner, modelled at 14 x 5 x 0.5.
    static Mesh FinishArch();
    // A flat band of black and white squares across the road at the finish, modelled at 14 x 0 x 1.4.
    static Mesh CheckerStrip();
    // The road's white edge lines and two dashed lane lines, flat, modelled at 30 x 0 x 70.
    static Mesh RoadMarkings();
    // A flat field of grass filling the unit square: one face, cut by the renderer into
    // kGrassCells x kGrassCells cells, some of them darker patches, as it shades each pixel.
    static Mesh GrassField();
    static constexpr int kGrassCells = 120;
    // Whether the cell i along x and j along z, from the field's -x -z corner, is a darker patch.
    static bool GrassPatch(int i, int j);
    // What a patch's paint is multiplied by.
    static Vector3 GrassPatchTint();
    // A fir of two cones on a trunk, modelled at 2.2 x 4 x 2.2.
    static Mesh Tree();
    // A low faceted rock, modelled at 1.4 x 0.8 x 1.1.
    static Mesh Rock();
    // A bush of three low domes, modelled at 1.8 x 0.9 x 1.2.
    static Mesh Bush();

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

private:
    static Mesh Gate(bool striped);
};

}  // namespace engine
