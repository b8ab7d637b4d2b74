// SPDX-License-Identifier: MIT
#include "model/GarageCatalogue.hpp"

namespace Pellworth {

// Looks up garage items so that an index outside the list still yields one.
std::shared_ptr<const GarageCatalogue> GarageCatalogue::StartingCarOnly() {
    static const auto only = std::make_shared<const GarageCatalogue>(
        GarageCatalogue{.items = {GarageItem{.name = "CLASSIC", .body = "car"}}});
    return only;
}

const GarageItem& GarageCatalogue::Item(const int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        // The reference stays valid even for an empty list, as the static in StartingCarOnly keeps
        // its catalogue alive.
        return items.empty() ? StartingCarOnly()->items.front() : items.front();
    }
    return items[static_cast<std::size_t>(index)];
}

}  // namespace Pellworth
