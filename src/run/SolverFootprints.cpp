// SPDX-License-Identifier: MIT
#include "run/SolverFootprints.hpp"

#include <algorithm>
#include <cstddef>

namespace Pellworth {

namespace {

// What an obstacle type without a template of its own covers.
const SolverFootprints::Box kPlainBlock{{0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 1.0f}};

// A move with a period of zero or less counts as standing still, just like no move at all.
bool Moves(const ObstacleObj& obstacle) { return obstacle.move && obstacle.move->period > 0.0f; }

GroundBox Footprint(const SolverFootprints::Box& box, engine::Vector3 position, engine::Quaternion rotation) {
    return GroundBox::Placed(box.centre, box.size, position, rotation);
}

}  // namespace

SolverFootprints SolverFootprints::Of(const PrefabsInfo& prefabs) {
    const auto boxOf = [](const engine::Template* shape, Box fallback) {
        if (!shape) {
            return fallback;
        }
        const engine::TemplateNode& root = shape->root();
        for (const engine::ComponentSpec& component : root.components) {
            // The first BoxCollider on the root decides; child nodes are not searched.
            if (component.type != "BoxCollider") {
                continue;
            }
            Box box;
            const auto read = [&](const char* key, engine::Vector3 otherwise) {
                const auto found = component.settings.find(key);
                // A missing or malformed setting falls back on its own to a unit box at the
                // origin, not to the caller's fallback box.
                if (found == component.settings.end() || !found->is_array() || found->size() != 3) {
                    return otherwise;
                }
                return engine::Vector3{(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
            };
            // The root's scale is folded in here because placing a box takes only a position and a
            // rotation: size (2, 1, 1) under scale (3, 1, 1) becomes (6, 1, 1).
            box.centre = read("center", engine::Vector3{0.0f}) * root.scale;
            box.size = read("size", engine::Vector3{1.0f}) * root.scale;
            return box;
        }
        return fallback;
    };
    SolverFootprints footprints;
    // The member's default doubles as the fallback, so it stays when there is no template or no
    // collider.
    footprints.gate = boxOf(prefabs.countChanger.get(), footprints.gate);
    footprints.finish = boxOf(prefabs.finish.get(), footprints.finish);
    for (const auto& obstacle : prefabs.obstacles) {
        // A null template still adds an entry, which keeps each index equal to its obstacle type.
        footprints.obstacles.push_back(boxOf(obstacle.get(), kPlainBlock));
    }
    return footprints;
}

float SolverFootprints::MovingPeriod(const Level& level) {
    float period = 0.0f;
    for (const auto& obstacle : level._obstacles) {
        if (Moves(*obstacle)) {
            period = std::max(period, obstacle->move->period);
        }
    }
    return period;
}

GroundBox SolverFootprints::GateBox(const CountChangerObj& changer) const {
    return Footprint(gate, changer.position, changer.rotation);
}

GroundBox SolverFootprints::FinishBox(const Level& level) const {
    // The level gives the finish a position only, so its box is never turned.
    return Footprint(finish, level.finishPosition, engine::IdentityRotation());
}

std::vector<GroundBox> SolverFootprints::ObstacleBoxes(const Level& level, bool withMoving) const {
    std::vector<GroundBox> boxes;
    for (const auto& obstacle : level._obstacles) {
        if (!withMoving && Moves(*obstacle)) {
            continue;
        }
        const auto type = static_cast<std::size_t>(obstacle->type);
        // A negative type turns into a huge index in the cast and so gets the plain block too.
        const Box box = type < obstacles.size() ? obstacles[type] : kPlainBlock;
        boxes.push_back(Footprint(box, obstacle->position, obstacle->rotation));
    }
    return boxes;
}

}  // namespace Pellworth
