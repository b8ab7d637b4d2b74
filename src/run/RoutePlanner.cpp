// SPDX-License-Identifier: MIT
#include "run/RoutePlanner.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace Pellworth {

namespace {

using engine::Vector2;

// A box that holds an end of the route is not in the way of that end's own stretch.
bool Holds(const GroundBox& box, Vector2 point, float clearance) { return box.Contains(point, clearance); }

}  // namespace

RoutePlanner::RoutePlanner(const ctx& context) : _ctx(context) {}

// A box blocks the segment only when neither end is within the clearance of it. Plan relies on the
// same exception when it opens cells, so the grid search and the tightening agree on which boxes
// count.
bool RoutePlanner::Clear(Vector2 a, Vector2 b, const std::vector<GroundBox>& inTheWay) const {
    return std::none_of(inTheWay.begin(), inTheWay.end(), [&](const GroundBox& box) {
        return !Holds(box, a, _ctx.clearance) && !Holds(box, b, _ctx.clearance) && box.Crosses(a, b, _ctx.clearance);
    });
}

std::optional<std::vector<Vector2>> RoutePlanner::Plan(Vector2 from, Vector2 to,
                                                       const std::vector<GroundBox>& inTheWay) const {
    if (Clear(from, to, inTheWay)) {
        return std::vector<Vector2>{to};
    }
    // Both edges of the field carry grid points, hence the + 1: a width of 20 with cells of 0.5
    // gives 41 columns. The cell size is a divisor and must be above zero.
    const int columns = static_cast<int>(std::floor((_ctx.fieldMax.x - _ctx.fieldMin.x) / _ctx.cell)) + 1;
    const int rows = static_cast<int>(std::floor((_ctx.fieldMax.y - _ctx.fieldMin.y) / _ctx.cell)) + 1;
    const auto pointOf = [&](int cell) {
        // Cells are numbered row by row, so the remainder is the column and the quotient the row;
        // cellOf is the inverse, rounding to the nearest grid point and clamping points off the
        // field.
        return Vector2{_ctx.fieldMin.x + static_cast<float>(cell % columns) * _ctx.cell,
                       _ctx.fieldMin.y + static_cast<float>(cell / columns) * _ctx.cell};
    };
    const auto cellOf = [&](Vector2 point) {
        const int column =
            std::clamp(static_cast<int>(std::lround((point.x - _ctx.fieldMin.x) / _ctx.cell)), 0, columns - 1);
        const int row = std::clamp(static_cast<int>(std::lround((point.y - _ctx.fieldMin.y) / _ctx.cell)), 0, rows - 1);
        return row * columns + column;
    };
    // A cell is open when it is out of every box's reach, or in the reach of a box that holds an
    // end (so the search can leave the start and arrive at the goal).
    std::vector<char> open(static_cast<std::size_t>(columns * rows), 1);
    for (int cell = 0; cell < columns * rows; ++cell) {
        const Vector2 point = pointOf(cell);
        for (const GroundBox& box : inTheWay) {
            if (box.Contains(point, _ctx.clearance) && !Holds(box, from, _ctx.clearance) &&
                !Holds(box, to, _ctx.clearance)) {
                open[static_cast<std::size_t>(cell)] = 0;
                break;
            }
        }
    }
    const int start = cellOf(from);
    const int goal = cellOf(to);
    // Rounding to the grid can push an end into the reach of a box that does not hold the exact
    // point, so both end cells are opened regardless.
    open[static_cast<std::size_t>(start)] = 1;
    open[static_cast<std::size_t>(goal)] = 1;

    // A* over the eight neighbours.
    std::vector<float> cost(open.size(), std::numeric_limits<float>::infinity());
    // -1 marks a cell not reached. The start keeps it too, since no cost can fall below its 0.
    std::vector<int> cameFrom(open.size(), -1);
    using Entry = std::pair<float, int>;
    // std::greater puts the lowest priority on top; the default order would give the highest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    // The straight distance never exceeds the cost over the grid, so the goal's cost is final, up
    // to rounding, once it is taken from the queue.
    const auto estimate = [&](int cell) {
        const Vector2 delta = pointOf(cell) - pointOf(goal);
        return std::hypot(delta.x, delta.y);
    };
    cost[static_cast<std::size_t>(start)] = 0.0f;
    frontier.emplace(estimate(start), start);
    while (!frontier.empty()) {
        const auto [priority, cell] = frontier.top();
        frontier.pop();
        if (cell == goal) {
            break;
        }
        // A cell is queued again whenever a cheaper way to it is found, and its older entries stay
        // behind; they are skipped here. The small margin absorbs float rounding.
        if (priority > cost[static_cast<std::size_t>(cell)] + estimate(cell) + 1e-4f) {
            continue;
        }
        const int column = cell % columns;
        const int row = cell / columns;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx;
                const int r = row + dz;
                if ((dx == 0 && dz == 0) || c < 0 || c >= columns || r < 0 || r >= rows) {
                    continue;
                }
                const int next = r * columns + c;
                if (!open[static_cast<std::size_t>(next)]) {
                    continue;
                }
                // With cells of 0.5, a straight step costs 0.5 and a diagonal one about 0.707.
                const float step = (dx != 0 && dz != 0 ? 1.41421356f : 1.0f) * _ctx.cell;
                const float reached = cost[static_cast<std::size_t>(cell)] + step;
                if (reached < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = reached;
                    cameFrom[static_cast<std::size_t>(next)] = cell;
                    frontier.emplace(reached + estimate(next), next);
                }
            }
        }
    }
    // When both ends round to the same cell the goal has no predecessor, yet the way is not shut:
    // the path is then just `to`.
    if (cameFrom[static_cast<std::size_t>(goal)] < 0 && goal != start) {
        return std::nullopt;
    }
    std::vector<Vector2> path;
    // Walks back from the goal, leaving out both end cells: the exact `to` is added below in place
    // of the goal's grid point, and the caller already has `from`.
    for (int cell = cameFrom[static_cast<std::size_t>(goal)]; cell >= 0 && cell != start;
         cell = cameFrom[static_cast<std::size_t>(cell)]) {
        path.push_back(pointOf(cell));
    }
    std::reverse(path.begin(), path.end());
    path.push_back(to);

    // Pulled tight: from each point on, straight to the farthest point still in clear sight.
    std::vector<Vector2> route;
    Vector2 here = from;
    std::size_t index = 0;
    while (index < path.size()) {
        std::size_t farthest = index;
        // Tries the last point first and stops before `index`, which is the fallback taken without
        // a check: with 5 points and index 0, it tries 4, 3, 2, 1.
        for (std::size_t candidate = path.size(); candidate-- > index + 1;) {
            if (Clear(here, path[candidate], inTheWay)) {
                farthest = candidate;
                break;
            }
        }
        here = path[farthest];
        route.push_back(here);
        // Moves on by at least one point each round, so the loop ends, and the last point added is
        // `to`.
        index = farthest + 1;
    }
    return route;
}

}  // namespace Pellworth
