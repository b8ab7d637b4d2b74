// SPDX-License-Identifier: MIT
#include "run/RouteCandidates.hpp"

#include "app/ContentFolder.hpp"
#include "model/CarCountArithmetic.hpp"
#include "run/BlindRoutes.hpp"
#include "run/GroundPoint.hpp"
#include "run/RoutePlanner.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace Pellworth {

namespace {

using engine::Vector2;

// How far before and after a gate's centre the route aims, so the convoy drives straight through.
constexpr float kGateLead = 2.0f;
// How far past the finish the route goes, so the convoy does not stop short of it.
constexpr float kBeyondFinish = 5.0f;

Vector2 OnField(Vector2 point) {
    return {std::clamp(point.x, ContentFolder::kFieldMinX, ContentFolder::kFieldMaxX),
            std::clamp(point.y, ContentFolder::kFieldMinZ, ContentFolder::kFieldMaxZ)};
}

// Hundredths are finer than a finger draws, and the route played is the one a hint keeps.
void ToHundredths(std::vector<Vector2>& route) {
    for (Vector2& point : route) {
        point = glm::round(point * 100.0f) / 100.0f;
    }
}

// Where a route enters and leaves a gate coming from `last`: square through it, across its width.
std::pair<Vector2, Vector2> GatePassage(const GroundBox& gate, Vector2 last) {
    const Vector2 delta = gate.centre - last;
    const float side = delta.x * gate.along.x + delta.y * gate.along.y >= 0.0f ? 1.0f : -1.0f;
    return {OnField(gate.centre - gate.along * (side * kGateLead)),
            OnField(gate.centre + gate.along * (side * kGateLead))};
}

void AddBeyondFinish(const Level& level, std::vector<Vector2>& route) {
    const Vector2 finish = GroundPoint::Of(level.finishPosition);
    const Vector2 from = route.size() > 1 ? route[route.size() - 2] : GroundPoint::Of(level.homePosition);
    route.push_back(OnField(finish + GroundPoint::Direction(from, finish) * kBeyondFinish));
}

// A place a route means to go by: through a gate, or over a point (a coin).
struct Stop {
    std::optional<std::size_t> gate;
    Vector2 point{0.0f};
};

std::vector<Stop> GateStops(const Level& level, const std::vector<std::size_t>& gates) {
    std::vector<Stop> stops;
    for (const std::size_t gate : gates) {
        stops.push_back({gate, GroundPoint::Of(level._countChangers[gate]->position)});
    }
    return stops;
}

// The route straight through the stops to the finish and beyond, whatever stands in its way.
std::vector<Vector2> RouteThrough(const Level& level, const std::vector<Stop>& stops,
                                  const SolverFootprints& footprints) {
    std::vector<Vector2> route;
    Vector2 last = GroundPoint::Of(level.homePosition);
    for (const Stop& stop : stops) {
        if (stop.gate) {
            const auto [entry, exit] = GatePassage(footprints.GateBox(*level._countChangers[*stop.gate]), last);
            route.push_back(entry);
            route.push_back(exit);
            last = exit;
        } else {
            route.push_back(stop.point);
            last = stop.point;
        }
    }
    route.push_back(GroundPoint::Of(level.finishPosition));
    AddBeyondFinish(level, route);
    return route;
}

// The route through the stops that keeps the clearance from the obstacles, from the gates still to
// come that it does not aim for, and from the finish until the last stretch; none when some
// stretch is shut. A moving obstacle is in the way only when asked for: otherwise the moment of
// release is what lets the convoy by it.
std::optional<std::vector<Vector2>> PlannedRoute(const Level& level, const std::vector<Stop>& stops,
                                                 const SolverFootprints& footprints, float clearance,
                                                 bool movingInTheWay) {
    const RoutePlanner planner(RoutePlanner::ctx{.fieldMin = {ContentFolder::kFieldMinX, ContentFolder::kFieldMinZ},
                                                 .fieldMax = {ContentFolder::kFieldMaxX, ContentFolder::kFieldMaxZ},
                                                 .clearance = clearance});
    const std::vector<GroundBox> obstacles = footprints.ObstacleBoxes(level, movingInTheWay);
    std::vector<bool> spent(level._countChangers.size(), false);
    const auto inTheWay = [&](std::optional<std::size_t> target, bool finishOpen) {
        std::vector<GroundBox> boxes = obstacles;
        for (std::size_t i = 0; i < level._countChangers.size(); ++i) {
            if (!spent[i] && i != target) {
                boxes.push_back(footprints.GateBox(*level._countChangers[i]));
            }
        }
        if (!finishOpen) {
            boxes.push_back(footprints.FinishBox(level));
        }
        return boxes;
    };
    std::vector<Vector2> route;
    Vector2 last = GroundPoint::Of(level.homePosition);
    for (const Stop& stop : stops) {
        Vector2 goal = stop.point;
        Vector2 exit = stop.point;
        if (stop.gate) {
            std::tie(goal, exit) = GatePassage(footprints.GateBox(*level._countChangers[*stop.gate]), last);
        }
        const auto stretch = planner.Plan(last, goal, inTheWay(stop.gate, false));
        if (!stretch) {
            return std::nullopt;
        }
        route.insert(route.end(), stretch->begin(), stretch->end());
        if (stop.gate) {
            route.push_back(exit);
            spent[*stop.gate] = true;
        }
        last = exit;
    }
    const auto stretch = planner.Plan(last, GroundPoint::Of(level.finishPosition), inTheWay(std::nullopt, true));
    if (!stretch) {
        return std::nullopt;
    }
    route.insert(route.end(), stretch->begin(), stretch->end());
    AddBeyondFinish(level, route);
    return route;
}

// Every ordered choice of `length` distinct gates.
void GateSequences(std::size_t gateCount, std::vector<std::size_t>& current, std::vector<std::vector<std::size_t>>& out,
                   std::size_t length) {
    if (current.size() == length) {
        out.push_back(current);
        return;
    }
    for (std::size_t gate = 0; gate < gateCount; ++gate) {
        if (std::find(current.begin(), current.end(), gate) == current.end()) {
            current.push_back(gate);
            GateSequences(gateCount, current, out, length);
            current.pop_back();
        }
    }
}

// Candidates in the order they are made, without a route twice.
class CandidateList {
public:
    void Add(std::vector<Vector2> route, const std::vector<std::size_t>& gates, const std::vector<std::size_t>& coins) {
        ToHundredths(route);
        // A planned route that found nothing in the way is the straight one again.
        const bool known = std::any_of(_candidates.begin(), _candidates.end(),
                                       [&](const SolverCandidate& other) { return other.route == route; });
        if (!known) {
            _candidates.push_back({std::move(route), gates, coins});
        }
    }

    // The straight route through the stops, then planned ones: roomier and roomier, and for a level
    // with a moving obstacle, both with it in the way and with the timing left to get by it.
    void AddThrough(const Level& level, const std::vector<Stop>& stops, const SolverFootprints& footprints,
                    const std::vector<std::size_t>& gates, const std::vector<std::size_t>& coins) {
        Add(RouteThrough(level, stops, footprints), gates, coins);
        const bool moving = SolverFootprints::MovingPeriod(level) > 0.0f;
        for (const bool movingInTheWay : {false, true}) {
            if (movingInTheWay && !moving) {
                continue;
            }
            for (const float clearance : {RouteCandidates::kTightClearance, RouteCandidates::kRoomyClearance,
                                          RouteCandidates::kRoomiestClearance}) {
                if (auto planned = PlannedRoute(level, stops, footprints, clearance, movingInTheWay)) {
                    Add(std::move(*planned), gates, coins);
                }
            }
        }
    }

    std::vector<SolverCandidate> Take() { return std::move(_candidates); }

private:
    std::vector<SolverCandidate> _candidates;
};

// The stops with a coin added where it lengthens the way the least (the gates' centres and the
// coins taken as points).
std::vector<Stop> WithCoin(const Level& level, std::vector<Stop> stops, std::size_t coin) {
    const Vector2 point = GroundPoint::Of(level.coins[coin]->position);
    std::vector<Vector2> way{GroundPoint::Of(level.homePosition)};
    for (const Stop& stop : stops) {
        way.push_back(stop.point);
    }
    way.push_back(GroundPoint::Of(level.finishPosition));
    std::size_t best = 0;
    float bestDetour = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const float detour = GroundPoint::Distance(way[i], point) + GroundPoint::Distance(point, way[i + 1]) -
                             GroundPoint::Distance(way[i], way[i + 1]);
        if (detour < bestDetour - 1e-4f) {
            bestDetour = detour;
            best = i;
        }
    }
    stops.insert(stops.begin() + static_cast<std::ptrdiff_t>(best), Stop{std::nullopt, point});
    return stops;
}

float Detour(const Level& level, const std::vector<Stop>& stops, std::size_t coin) {
    const auto length = [&](const std::vector<Stop>& of) {
        float total = 0.0f;
        Vector2 last = GroundPoint::Of(level.homePosition);
        for (const Stop& stop : of) {
            total += GroundPoint::Distance(last, stop.point);
            last = stop.point;
        }
        return total + GroundPoint::Distance(last, GroundPoint::Of(level.finishPosition));
    };
    return length(WithCoin(level, stops, coin)) - length(stops);
}

}  // namespace

std::vector<std::vector<std::size_t>> RouteCandidates::GateOrders(const Level& level) {
    std::vector<std::vector<std::size_t>> sequences;
    std::vector<std::size_t> current;
    const std::size_t longest = std::min(kMaxGatesPerRoute, level._countChangers.size());
    for (std::size_t length = 0; length <= longest; ++length) {
        GateSequences(level._countChangers.size(), current, sequences, length);
    }
    std::vector<std::vector<std::size_t>> orders;
    for (auto& sequence : sequences) {
        int count = level.startCarCount;
        for (const std::size_t gate : sequence) {
            count = ApplyCountChange(level._countChangers[gate]->type, count, level._countChangers[gate]->value);
        }
        if (count == level.needCarCount) {
            orders.push_back(std::move(sequence));
        }
    }
    return orders;
}

std::vector<SolverCandidate> RouteCandidates::Of(const Level& level, const SolverFootprints& footprints) {
    CandidateList candidates;
    candidates.Add(RouteThrough(level, {}, footprints), {}, {});
    for (const auto& gates : GateOrders(level)) {
        candidates.AddThrough(level, GateStops(level, gates), footprints, gates, {});
    }
    return candidates.Take();
}

std::vector<SolverCandidate> RouteCandidates::OverCoins(const Level& level, const SolverFootprints& footprints,
                                                        const std::vector<std::size_t>& gates) {
    CandidateList candidates;
    const std::vector<Stop> stops = GateStops(level, gates);
    for (std::size_t coin = 0; coin < level.coins.size(); ++coin) {
        candidates.AddThrough(level, WithCoin(level, stops, coin), footprints, gates, {coin});
    }
    // Then the nearest detour first, one more coin at a time.
    std::vector<Stop> growing = stops;
    std::vector<std::size_t> taken;
    while (taken.size() < level.coins.size()) {
        std::size_t best = 0;
        float bestDetour = std::numeric_limits<float>::infinity();
        for (std::size_t coin = 0; coin < level.coins.size(); ++coin) {
            if (std::find(taken.begin(), taken.end(), coin) != taken.end()) {
                continue;
            }
            const float detour = Detour(level, growing, coin);
            if (detour < bestDetour) {
                bestDetour = detour;
                best = coin;
            }
        }
        growing = WithCoin(level, growing, best);
        taken.push_back(best);
        if (taken.size() > 1) {
            candidates.AddThrough(level, growing, footprints, gates, taken);
        }
    }
    return candidates.Take();
}

std::vector<SolverCandidate> RouteCandidates::Blind(const Level& level, int levelIndex,
                                                    const SolverFootprints& footprints) {
    std::vector<SolverCandidate> candidates;
    for (const BlindRoutes::Pick& pick : BlindRoutes::For(level, levelIndex)) {
        std::vector<Stop> stops = GateStops(level, pick.gates);
        for (const Vector2 point : pick.waypoints) {
            stops.push_back({std::nullopt, point});
        }
        std::vector<Vector2> route = RouteThrough(level, stops, footprints);
        ToHundredths(route);
        candidates.push_back({std::move(route), pick.gates, {}});
    }
    return candidates;
}

}  // namespace Pellworth
