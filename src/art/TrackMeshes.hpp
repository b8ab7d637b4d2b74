// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/Mesh.hpp"

namespace Pellworth {

// The shapes along the road: count gates, obstacles, coins, the start pad, the finish, the road's
// paint and the grass round it. Each fills the unit cube centred on the origin (a template's
// scale gives its size; each is modelled at the proportions named below), faces +z, and has flat
// faces with outward normals.
class TrackMeshes final {
public:
    // Makes every shape nameable in templates and scenes.
    static void Register();

    // Two pale posts and a banner across their tops over an open way, modelled at 6 x 3 x 0.3.
    static engine::Mesh GateArch();
    // The same gate with its banner barred diagonally: the shape of a gate that takes cars away.
    static engine::Mesh GateArchRemove();
    // A traffic cone on its base with a white band, modelled at 0.8 x 1.2 x 0.8.
    static engine::Mesh Cone();
    // A road barrier with a sloped profile, modelled at 4 x 1 x 0.8.
    static engine::Mesh Barrier();
    // A wooden pallet of slats on blocks, modelled at 2 x 0.4 x 2.
    static engine::Mesh Pallet();
    // A wheeled waste container with a lid, modelled at 3 x 2 x 2.
    static engine::Mesh Container();
    // A stack of logs with pale cut ends, modelled at 3 x 1.2 x 2.
    static engine::Mesh WoodPile();
    // A coin standing on edge, facing z, with a raised centre, modelled at 0.8 x 0.8 x 0.15.
    static engine::Mesh Coin();
    // The start pad with a raised rim and parking stripes, modelled at 7 x 0.1 x 7.
    static engine::Mesh Home();
    // Two pillars under a chequered banner, modelled at 14 x 5 x 0.5.
    static engine::Mesh FinishArch();
    // A flat band of black and white squares across the road at the finish, modelled at 14 x 0 x 1.4.
    static engine::Mesh CheckerStrip();
    // The road's white edge lines and two dashed lane lines, flat, modelled at 30 x 0 x 70.
    static engine::Mesh RoadMarkings();
    // A flat field of grass filling the unit square round the road: one face each side of it, cut
    // by the renderer's field shading into darker patches (engine::ProceduralMeshes::GrassPatch).
    static engine::Mesh GrassField();

private:
    static engine::Mesh Gate(bool striped);
};

}  // namespace Pellworth
