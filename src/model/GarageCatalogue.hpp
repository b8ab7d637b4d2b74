// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Pellworth {

// One car the garage sells: a body style and a paint, at a price in coins.
struct GarageItem {
    std::string name;
    std::string body;  // the car shape's mesh name, e.g. "car_pickup"
    // The starting car's paints, as its templates have them.
    engine::Vector4 paint{0.9f, 0.2f, 0.15f, 1.0f};
    // The followers' paint: lighter or other than the leader's, so the leader stands out.
    engine::Vector4 followerPaint{0.95f, 0.75f, 0.1f, 1.0f};
    int price = 0;
};

// The cars on sale, in the garage's order; item 0 is the car every player starts with, free.
struct GarageCatalogue {
    // The garage's own limits: a price beyond what years of play earn is a typing slip.
    static constexpr int kMaxPrice = 1000000;
    static constexpr std::size_t kMaxItems = 24;
    static constexpr std::size_t kMaxNameLength = 12;

    std::vector<GarageItem> items;

    // The car the game starts with and nothing else, for content without a garage.
    static std::shared_ptr<const GarageCatalogue> StartingCarOnly();
    // The item's entry, or item 0's when the index is outside the list.
    const GarageItem& Item(int index) const;
};

}  // namespace Pellworth
