// SPDX-License-Identifier: MIT
#pragma once

#include "model/CarList.hpp"

namespace Pellworth {

// Spreads the start convoy, which stands on the home's centre as the home's children, into one or
// two rows around the home, and then frees every car from the home so each moves on its own.
// Offsets are in the home's own units, so a scaled home scales the spacing.
class ConvoyFormation final {
public:
    // inverse: the convoy drives towards decreasing z.
    static void Arrange(const CarList& cars, bool inverse);
};

}  // namespace Pellworth
