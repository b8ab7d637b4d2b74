// SPDX-License-Identifier: MIT
#include "run/RouteMeasures.hpp"

#include "app/ContentFolder.hpp"
#include "run/GroundPoint.hpp"

#include <algorithm>

namespace Pellworth {

namespace {

using engine::Vector2;

// The points a convoy drives, from the home to the finish: what lies beyond it is never reached.
std::vector<Vector2> DrivenPoints(const Level& level, const std::vector<Vector2>& route) {
    std::vector<Vector2> points{GroundPoint::Of(level.homePosition)};
    // Routes made by RouteCandidates end with a point past the finish, and that one is dropped
    // here. A route of a single point keeps it, and an empty route leaves the home alone.
    points.insert(points.end(), route.begin(), route.size() > 1 ? route.end() - 1 : route.end());
    return points;
}

}  // namespace

// Starts from the home, so the way to the route's first point counts, and so does the stretch past
// the finish, which DrivenPoints would drop. An empty route gives 0.
float RouteMeasures::Length(const Level& level, const std::vector<Vector2>& route) {
    float length = 0.0f;
    Vector2 last = GroundPoint::Of(level.homePosition);
    for (const Vector2 point : route) {
        length += GroundPoint::Distance(point, last);
        last = point;
    }
    return length;
}

float RouteMeasures::Slack(const Level& level, const SolverFootprints& footprints, const std::vector<Vector2>& route,
                           const std::vector<std::size_t>& taken) {
    const std::vector<Vector2> points = DrivenPoints(level, route);
    // Only an empty route leaves a single point. Returning here also keeps the range from begin()
    // + 1 to end() - 1 below valid.
    if (points.size() < 2) {
        return -kCarHalfWidth;
    }
    // The false leaves the moving obstacles out: getting by them is a matter of when the convoy is
    // released.
    std::vector<GroundBox> inTheWay = footprints.ObstacleBoxes(level, false);
    std::vector<GroundBox> takenBoxes;
    for (std::size_t gate = 0; gate < level._countChangers.size(); ++gate) {
        const GroundBox box = footprints.GateBox(*level._countChangers[gate]);
        (std::find(taken.begin(), taken.end(), gate) == taken.end() ? inTheWay : takenBoxes).push_back(box);
    }
    // The last stretch starts with the segment that first reaches the last gate the route takes
    // (driving over a gate again counts nothing).
    std::size_t lastStretch = 0;
    // The order of `taken` does not matter, since the latest of the first crossings wins: gates
    // first reached in segments 1 and 3 give 3, so the finish is measured against segments 0 to 2.
    // With no gate reached it stays 0 and the finish is not measured.
    for (const GroundBox& box : takenBoxes) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            if (box.Crosses(points[i], points[i + 1], kCarHalfWidth)) {
                lastStretch = std::max(lastStretch, i);
                break;
            }
        }
    }
    const GroundBox finish = footprints.FinishBox(level);
    // Nothing in the way leaves the room of half the field's width.
    float nearest = (ContentFolder::kFieldMaxX - ContentFolder::kFieldMinX) * 0.5f;
    // The home and the finish are where the level puts them, not where the player draws.
    for (const Vector2 point : std::vector<Vector2>(points.begin() + 1, points.end() - 1)) {
        // Checking the points is enough, as a straight segment comes no nearer the edge of a
        // rectangle than the nearer of its ends. A point's y is the ground's z.
        nearest = std::min({nearest, point.x - ContentFolder::kFieldMinX, ContentFolder::kFieldMaxX - point.x,
                            point.y - ContentFolder::kFieldMinZ, ContentFolder::kFieldMaxZ - point.y});
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (const GroundBox& box : inTheWay) {
            nearest = std::min(nearest, box.Distance(points[i], points[i + 1]));
        }
        if (i < lastStretch) {
            nearest = std::min(nearest, finish.Distance(points[i], points[i + 1]));
        }
    }
    // A middle that keeps 3.0 leaves 1.9 for the car's side; below zero the side overlaps
    // something.
    return nearest - kCarHalfWidth;
}

std::vector<std::size_t> RouteMeasures::Phantoms(const Level& level, const SolverFootprints& footprints,
                                                 const std::vector<Vector2>& route,
                                                 const std::vector<std::size_t>& counted) {
    std::vector<Vector2> points{GroundPoint::Of(level.homePosition)};
    points.insert(points.end(), route.begin(), route.end());
    std::vector<std::size_t> phantoms;
    for (const std::size_t gate : counted) {
        // An index past the level's gates is skipped before it can be used, and a gate counted
        // twice is reported once.
        if (gate >= level._countChangers.size() ||
            std::find(phantoms.begin(), phantoms.end(), gate) != phantoms.end()) {
            continue;
        }
        const GroundBox box = footprints.GateBox(*level._countChangers[gate]);
        bool passed = false;
        for (std::size_t i = 0; i + 1 < points.size() && !passed; ++i) {
            // The reach is 2.2, twice that of Slack, so a gate the route only brushes is not
            // called a phantom.
            passed = box.Crosses(points[i], points[i + 1], 2.0f * kCarHalfWidth);
        }
        if (!passed) {
            phantoms.push_back(gate);
        }
    }
    return phantoms;
}

std::vector<Vector2> RouteMeasures::Shifted(const Level& level, const std::vector<Vector2>& route, float by) {
    const Vector2 along =
        GroundPoint::Direction(GroundPoint::Of(level.homePosition), GroundPoint::Of(level.finishPosition));
    // The direction turned a quarter: for a finish straight towards +z, a positive `by` moves the
    // route towards +x.
    const Vector2 across{along.y, -along.x};
    std::vector<Vector2> shifted;
    for (const Vector2 point : route) {
        // Rounded to hundredths like the candidates' routes, but not clamped to the field.
        shifted.push_back(glm::round((point + across * by) * 100.0f) / 100.0f);
    }
    return shifted;
}

}  // namespace Pellworth
