// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/Mesh.hpp"

#include <string>
#include <vector>

namespace Pellworth {

// The car bodies the garage sells, each filling the car's box (a lower one leaves its top empty),
// facing +z, each with a silhouette of its own. Parts that keep their own colour (tyres, glass,
// lights) are painted in the mesh; the body takes the material's colour.
class CarMeshes final {
public:
    // Makes every body nameable in templates and the garage.
    static void Register();
    // The shape names of every car body, the plain car first.
    static std::vector<std::string> Bodies();

    // A car of a body, a glazed cabin, lights and four wheels, modelled at 1.41 x 1.37 x 2.64.
    static engine::Mesh Car();
    static engine::Mesh Pickup();
    static engine::Mesh Van();
    static engine::Mesh SportsCar();
    static engine::Mesh Bus();
    static engine::Mesh Jeep();
};

}  // namespace Pellworth
