// SPDX-License-Identifier: MIT
#include "game/ConvoyFormation.hpp"

#include "engine/core/Math.hpp"

namespace Pellworth {

namespace {

using engine::Transform;
using engine::Vector3;

void Shift(Transform& car, float dx, float dz) {
    Vector3 local = car.localPosition();
    local.x += dx;
    local.z += dz;
    car.SetLocalPosition(local);
}

}  // namespace

void ConvoyFormation::Arrange(const CarList& cars, bool inverse) {
    const std::size_t n = cars.size();
    const auto car = [&cars](std::size_t i) -> Transform& { return *cars[i]; };

    if (n == 2) {
        Shift(car(0), 1.0f, 0.0f);
        Shift(car(1), -1.0f, 0.0f);
    } else if (n == 3) {
        Shift(car(0), 2.0f, 0.0f);
        Shift(car(2), -2.0f, 0.0f);
    } else if (n == 4 || n == 5) {
        // Front row ahead of the home's centre in the driving direction, back row behind it.
        const float d = inverse ? 2.0f : -1.5f;
        const float e = inverse ? -4.0f : 4.0f;
        Shift(car(0), 2.0f, d);
        Shift(car(1), 0.0f, d);
        Shift(car(2), -2.0f, d);
        const Vector3 front = car(0).localPosition();
        car(3).SetLocalPosition({car(3).localPosition().x + 1.0f, front.y, front.z + e});
        if (n == 5) {
            const Vector3 own = car(4).localPosition();
            car(4).SetLocalPosition({own.x - 1.0f, own.y, front.z + e});
        }
    }
    // One car, or six and more, stand where they are.

    for (const auto& each : cars) {
        if (each) {
            each->SetParent(nullptr, true);
        }
    }
}

}  // namespace Pellworth
