#include "run/LevelSolver.hpp"

#include "app/ContentFolder.hpp"
#include "app/GameApp.hpp"
#include "app/GameComponents.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/scene/Scene.hpp"
#include "game/CarCountArithmetic.hpp"
#include "run/BlindRoutes.hpp"
#include "run/RoutePlanner.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

extern char** environ;

namespace Pellworth {

namespace {

using engine::Vector2;

// How far before and after a gate's centre the route aims, so the convoy drives straight through.
constexpr float kGateLead = 2.0f;
constexpr float kCarHalfWidth = LevelSolver::kCarHalfWidth;
// How far past the finish the route goes, so the convoy does not stop short of it.
constexpr float kBeyondFinish = 5.0f;
// A won level reaches FINISH well within this; a lost one stops at GAMEOVER or never ends.
constexpr int kMaxPlayFrames = 3000;
// The roomiest winning routes whose sideways moves are played, looking for one that still wins.
constexpr std::size_t kSturdyTries = 8;
// The longest a hint may be against the shortest winning route.
constexpr float kLongestHintToShortest = 1.5f;
// How far a hint is moved to either side to call it sturdy.
constexpr float kSturdyShift = 1.0f;

Vector2 Ground(const engine::Vector3& position) { return {position.x, position.z}; }

Vector2 OnField(Vector2 point) {
    return {std::clamp(point.x, ContentFolder::kFieldMinX, ContentFolder::kFieldMaxX),
            std::clamp(point.y, ContentFolder::kFieldMinZ, ContentFolder::kFieldMaxZ)};
}

Vector2 Direction(Vector2 from, Vector2 to) {
    const Vector2 delta = to - from;
    const float length = std::hypot(delta.x, delta.y);
    return length > 1e-4f ? delta / length : Vector2{0.0f, 1.0f};
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

GroundBox Footprint(const SolverFootprints::Box& box, engine::Vector3 position, engine::Quaternion rotation) {
    return GroundBox::Placed(box.centre, box.size, position, rotation);
}

GroundBox GateBox(const CountChangerObj& gate, const SolverFootprints& footprints) {
    return Footprint(footprints.gate, gate.position, gate.rotation);
}

// The finish ends the level for the first car that reaches it, so only the last stretch may.
GroundBox FinishBox(const Level& level, const SolverFootprints& footprints) {
    return Footprint(footprints.finish, level.finishPosition, engine::IdentityRotation());
}

bool Moves(const ObstacleObj& obstacle) { return obstacle.move && obstacle.move->period > 0.0f; }

// The longest period of the level's moving obstacles; 0 when all stand still.
float MovingPeriod(const Level& level) {
    float period = 0.0f;
    for (const auto& obstacle : level._obstacles) {
        if (Moves(*obstacle)) {
            period = std::max(period, obstacle->move->period);
        }
    }
    return period;
}

// The obstacles where they stand when the level is built; a moving one only when asked for.
std::vector<GroundBox> ObstacleBoxes(const Level& level, const SolverFootprints& footprints, bool withMoving) {
    std::vector<GroundBox> boxes;
    for (const auto& obstacle : level._obstacles) {
        if (!withMoving && Moves(*obstacle)) {
            continue;
        }
        const auto type = static_cast<std::size_t>(obstacle->type);
        const SolverFootprints::Box box = type < footprints.obstacles.size()
                                              ? footprints.obstacles[type]
                                              : SolverFootprints::Box{{0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 1.0f}};
        boxes.push_back(Footprint(box, obstacle->position, obstacle->rotation));
    }
    return boxes;
}

// Where a route enters and leaves a gate coming from `last`: square through it, across its width.
std::pair<Vector2, Vector2> GatePassage(const GroundBox& gate, Vector2 last) {
    const Vector2 delta = gate.centre - last;
    const float side = delta.x * gate.along.x + delta.y * gate.along.y >= 0.0f ? 1.0f : -1.0f;
    return {OnField(gate.centre - gate.along * (side * kGateLead)),
            OnField(gate.centre + gate.along * (side * kGateLead))};
}

void AddBeyondFinish(const Level& level, std::vector<Vector2>& route) {
    const Vector2 finish = Ground(level.finishPosition);
    const Vector2 from = route.size() > 1 ? route[route.size() - 2] : Ground(level.homePosition);
    route.push_back(OnField(finish + Direction(from, finish) * kBeyondFinish));
}

// A place a route means to go by: through a gate, or over a point (a coin).
struct Stop {
    std::optional<std::size_t> gate;
    Vector2 point{0.0f};
};

std::vector<Stop> GateStops(const Level& level, const std::vector<std::size_t>& gates) {
    std::vector<Stop> stops;
    for (const std::size_t gate : gates) {
        stops.push_back({gate, Ground(level._countChangers[gate]->position)});
    }
    return stops;
}

// The route straight through the stops to the finish and beyond, whatever stands in its way.
std::vector<Vector2> RouteThrough(const Level& level, const std::vector<Stop>& stops,
                                  const SolverFootprints& footprints) {
    std::vector<Vector2> route;
    Vector2 last = Ground(level.homePosition);
    for (const Stop& stop : stops) {
        if (stop.gate) {
            const auto [entry, exit] = GatePassage(GateBox(*level._countChangers[*stop.gate], footprints), last);
            route.push_back(entry);
            route.push_back(exit);
            last = exit;
        } else {
            route.push_back(stop.point);
            last = stop.point;
        }
    }
    route.push_back(Ground(level.finishPosition));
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
    const RoutePlanner planner({{ContentFolder::kFieldMinX, ContentFolder::kFieldMinZ},
                                {ContentFolder::kFieldMaxX, ContentFolder::kFieldMaxZ},
                                clearance});
    const std::vector<GroundBox> obstacles = ObstacleBoxes(level, footprints, movingInTheWay);
    std::vector<bool> spent(level._countChangers.size(), false);
    const auto inTheWay = [&](std::optional<std::size_t> target, bool finishOpen) {
        std::vector<GroundBox> boxes = obstacles;
        for (std::size_t i = 0; i < level._countChangers.size(); ++i) {
            if (!spent[i] && i != target) {
                boxes.push_back(GateBox(*level._countChangers[i], footprints));
            }
        }
        if (!finishOpen) {
            boxes.push_back(FinishBox(level, footprints));
        }
        return boxes;
    };
    std::vector<Vector2> route;
    Vector2 last = Ground(level.homePosition);
    for (const Stop& stop : stops) {
        Vector2 goal = stop.point;
        Vector2 exit = stop.point;
        if (stop.gate) {
            std::tie(goal, exit) = GatePassage(GateBox(*level._countChangers[*stop.gate], footprints), last);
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
    const auto stretch = planner.Plan(last, Ground(level.finishPosition), inTheWay(std::nullopt, true));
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
        // Hundredths are finer than a finger draws, and the route played is the one a hint keeps.
        for (Vector2& point : route) {
            point = glm::round(point * 100.0f) / 100.0f;
        }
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
        const bool moving = MovingPeriod(level) > 0.0f;
        for (const bool movingInTheWay : {false, true}) {
            if (movingInTheWay && !moving) {
                continue;
            }
            for (const float clearance :
                 {LevelSolver::kTightClearance, LevelSolver::kRoomyClearance, LevelSolver::kRoomiestClearance}) {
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

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder for one child's saved data, script and trace; removed with the object.
class ScratchFolder final {
public:
    ScratchFolder() {
        std::string pattern = (Root() / "convoy-solve-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "cannot make a folder for a solver run");
        }
        _path = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    // A child's saved data is thrown away after its run, so waiting for a disk to keep it is waste:
    // memory-backed /dev/shm where there is one, unless TMPDIR names a place.
    static std::filesystem::path Root() {
        if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) {
            return "/dev/shm";
        }
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path _path;
};

// Runs the binary with these arguments, its output thrown away, and returns its exit code.
int RunChild(const std::filesystem::path& binary, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = binary.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Counting a run that never started as a loss would rate every level unwinnable.
    if (failed != 0) {
        throw std::system_error(failed, std::generic_category(), "cannot start " + program);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Points in hundredths, as the candidates hold them; whole numbers stay whole.
engine::JsonDocument RouteJson(const std::vector<Vector2>& route) {
    const auto tidy = [](float value) -> engine::JsonDocument {
        const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
        if (rounded == std::floor(rounded)) {
            return static_cast<long long>(rounded);
        }
        return rounded;
    };
    engine::JsonDocument points = engine::JsonDocument::array();
    for (const Vector2 point : route) {
        points.push_back({tidy(point.x), tidy(point.y)});
    }
    return points;
}

std::string GateName(const CountChangerObj& gate) {
    for (const auto& [name, type] : kChangeTypeNames) {
        if (type == gate.type) {
            return std::string(name) + " " + std::to_string(gate.value);
        }
    }
    return std::to_string(gate.value);
}

double Hundredths(double value) { return std::round(value * 100.0) / 100.0; }

// The points a convoy drives, from the home to the finish: what lies beyond it is never reached.
std::vector<Vector2> DrivenPoints(const Level& level, const std::vector<Vector2>& route) {
    std::vector<Vector2> points{Ground(level.homePosition)};
    points.insert(points.end(), route.begin(), route.size() > 1 ? route.end() - 1 : route.end());
    return points;
}

// The stops with a coin added where it lengthens the way the least (the gates' centres and the
// coins taken as points).
std::vector<Stop> WithCoin(const Level& level, std::vector<Stop> stops, std::size_t coin) {
    const Vector2 point = Ground(level.coins[coin]->position);
    std::vector<Vector2> way{Ground(level.homePosition)};
    for (const Stop& stop : stops) {
        way.push_back(stop.point);
    }
    way.push_back(Ground(level.finishPosition));
    std::size_t best = 0;
    float bestDetour = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const float detour = Distance(way[i], point) + Distance(point, way[i + 1]) - Distance(way[i], way[i + 1]);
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
        Vector2 last = Ground(level.homePosition);
        for (const Stop& stop : of) {
            total += Distance(last, stop.point);
            last = stop.point;
        }
        return total + Distance(last, Ground(level.finishPosition));
    };
    return length(WithCoin(level, stops, coin)) - length(stops);
}

}  // namespace

LevelSolver::LevelSolver(const ctx& context) : _ctx(context) { _ctx.poolSize = std::max(1u, _ctx.poolSize); }

std::vector<std::vector<std::size_t>> LevelSolver::GateOrders(const Level& level) {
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

std::vector<SolverCandidate> LevelSolver::Candidates(const Level& level, const SolverFootprints& footprints) {
    CandidateList candidates;
    candidates.Add(RouteThrough(level, {}, footprints), {}, {});
    for (const auto& gates : GateOrders(level)) {
        candidates.AddThrough(level, GateStops(level, gates), footprints, gates, {});
    }
    return candidates.Take();
}

std::vector<SolverCandidate> LevelSolver::CoinCandidates(const Level& level, const SolverFootprints& footprints,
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

std::vector<SolverCandidate> LevelSolver::BlindCandidates(const Level& level, int levelIndex,
                                                          const SolverFootprints& footprints) {
    std::vector<SolverCandidate> candidates;
    for (const BlindRoutes::Pick& pick : BlindRoutes::For(level, levelIndex)) {
        std::vector<Stop> stops = GateStops(level, pick.gates);
        for (const Vector2 point : pick.waypoints) {
            stops.push_back({std::nullopt, point});
        }
        std::vector<Vector2> route = RouteThrough(level, stops, footprints);
        for (Vector2& point : route) {
            point = glm::round(point * 100.0f) / 100.0f;
        }
        candidates.push_back({std::move(route), pick.gates, {}});
    }
    return candidates;
}

SolverFootprints SolverFootprints::Of(const PrefabsInfo& prefabs) {
    const auto boxOf = [](const engine::Template* shape, Box fallback) {
        if (!shape) {
            return fallback;
        }
        const engine::TemplateNode& root = shape->root();
        for (const engine::ComponentSpec& component : root.components) {
            if (component.type != "BoxCollider") {
                continue;
            }
            Box box;
            const auto read = [&](const char* key, engine::Vector3 otherwise) {
                const auto found = component.settings.find(key);
                if (found == component.settings.end() || !found->is_array() || found->size() != 3) {
                    return otherwise;
                }
                return engine::Vector3{(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
            };
            box.centre = read("center", engine::Vector3{0.0f}) * root.scale;
            box.size = read("size", engine::Vector3{1.0f}) * root.scale;
            return box;
        }
        return fallback;
    };
    SolverFootprints footprints;
    footprints.gate = boxOf(prefabs.countChanger.get(), footprints.gate);
    footprints.finish = boxOf(prefabs.finish.get(), footprints.finish);
    for (const auto& obstacle : prefabs.obstacles) {
        footprints.obstacles.push_back(boxOf(obstacle.get(), {{0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 1.0f}}));
    }
    return footprints;
}

float LevelSolver::RouteLength(const Level& level, const std::vector<Vector2>& route) {
    float length = 0.0f;
    Vector2 last = Ground(level.homePosition);
    for (const Vector2 point : route) {
        length += Distance(point, last);
        last = point;
    }
    return length;
}

float LevelSolver::Slack(const Level& level, const SolverFootprints& footprints, const std::vector<Vector2>& route,
                         const std::vector<std::size_t>& taken) {
    const std::vector<Vector2> points = DrivenPoints(level, route);
    if (points.size() < 2) {
        return -kCarHalfWidth;
    }
    std::vector<GroundBox> inTheWay = ObstacleBoxes(level, footprints, false);
    std::vector<GroundBox> takenBoxes;
    for (std::size_t gate = 0; gate < level._countChangers.size(); ++gate) {
        const GroundBox box = GateBox(*level._countChangers[gate], footprints);
        (std::find(taken.begin(), taken.end(), gate) == taken.end() ? inTheWay : takenBoxes).push_back(box);
    }
    // The last stretch starts with the segment that first reaches the last gate the route takes
    // (driving over a gate again counts nothing).
    std::size_t lastStretch = 0;
    for (const GroundBox& box : takenBoxes) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            if (box.Crosses(points[i], points[i + 1], kCarHalfWidth)) {
                lastStretch = std::max(lastStretch, i);
                break;
            }
        }
    }
    const GroundBox finish = FinishBox(level, footprints);
    // Nothing in the way leaves the room of half the field's width.
    float nearest = (ContentFolder::kFieldMaxX - ContentFolder::kFieldMinX) * 0.5f;
    // The home and the finish are where the level puts them, not where the player draws.
    for (const Vector2 point : std::vector<Vector2>(points.begin() + 1, points.end() - 1)) {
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
    return nearest - kCarHalfWidth;
}

std::vector<std::size_t> LevelSolver::Phantoms(const Level& level, const SolverFootprints& footprints,
                                               const std::vector<Vector2>& route,
                                               const std::vector<std::size_t>& counted) {
    std::vector<Vector2> points{Ground(level.homePosition)};
    points.insert(points.end(), route.begin(), route.end());
    std::vector<std::size_t> phantoms;
    for (const std::size_t gate : counted) {
        if (gate >= level._countChangers.size() ||
            std::find(phantoms.begin(), phantoms.end(), gate) != phantoms.end()) {
            continue;
        }
        const GroundBox box = GateBox(*level._countChangers[gate], footprints);
        bool passed = false;
        for (std::size_t i = 0; i + 1 < points.size() && !passed; ++i) {
            passed = box.Crosses(points[i], points[i + 1], 2.0f * kCarHalfWidth);
        }
        if (!passed) {
            phantoms.push_back(gate);
        }
    }
    return phantoms;
}

std::vector<Vector2> LevelSolver::Shifted(const Level& level, const std::vector<Vector2>& route, float by) {
    const Vector2 along = Direction(Ground(level.homePosition), Ground(level.finishPosition));
    const Vector2 across{along.y, -along.x};
    std::vector<Vector2> shifted;
    for (const Vector2 point : route) {
        shifted.push_back(glm::round((point + across * by) * 100.0f) / 100.0f);
    }
    return shifted;
}

SolverPlay LevelSolver::ReadTrace(std::string_view trace) {
    SolverPlay play;
    std::istringstream lines{std::string(trace)};
    std::string line;
    std::string state;
    int balance = 0;
    while (std::getline(lines, line)) {
        const auto event = engine::Json::TryParse(line);
        if (!event || !event->is_object()) {
            continue;
        }
        const std::string name = event->value("event", std::string());
        if (name == "end") {
            state = event->value("state", std::string());
        } else if (name == "coins") {
            // The balance rises by one coin's worth at each coin taken.
            const int value = event->value("value", balance);
            if (value > balance) {
                ++play.coins;
            }
            balance = value;
        } else if (name == "gate") {
            const int index = event->value("index", -1);
            if (index >= 0) {
                play.gatesCounted.push_back(static_cast<std::size_t>(index));
            }
        }
    }
    play.won = state == "FINISH";
    return play;
}

SolverPlay LevelSolver::Play(const std::vector<Vector2>& route, int levelIndex, int hold) const {
    const ScratchFolder scratch;
    const std::filesystem::path data = scratch.path() / "data";
    std::filesystem::create_directories(data);
    // The child starts at this level, as a player who saved there would.
    engine::PreferenceStore::Open(data / "prefs.sqlite3")
        ->SetString("saved",
                    engine::JsonDocument{{"level", levelIndex}, {"levelCounter", levelIndex}, {"coins", 0}}.dump());
    engine::JsonDocument world = engine::JsonDocument::array();
    for (const Vector2 point : route) {
        world.push_back({point.x, point.y});
    }
    const engine::JsonDocument script{
        {"steps",
         {{{"until", {{"state", "START"}, {"max_frames", 5}}}},
          {{"tap", true}},
          {{"stroke", {{"from", "leader"}, {"world", world}, {"hold", hold}}}},
          {{"until", {{"state", {"FINISH", "GAMEOVER"}}, {"max_frames", kMaxPlayFrames}}}}}}};
    const std::filesystem::path scriptFile = scratch.path() / "script.json";
    const std::filesystem::path traceFile = scratch.path() / "trace.jsonl";
    std::ofstream(scriptFile) << script.dump();
    const int code =
        RunChild(_ctx.binary, {"--headless", "--data-dir", data.string(), "--content", _ctx.contentFolder.string(),
                               "--script", scriptFile.string(), "--trace", traceFile.string()});
    SolverPlay play = ReadTrace(ReadText(traceFile));
    play.won = play.won && code == GameApp::kExitSuccess;
    return play;
}

bool LevelSolver::Wins(const std::vector<Vector2>& route, int levelIndex) const { return Play(route, levelIndex).won; }

std::vector<SolverPlay> LevelSolver::PlayAll(const std::vector<Job>& jobs, int levelIndex) const {
    std::vector<SolverPlay> plays(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                plays[i] = Play(jobs[i].route, levelIndex, jobs[i].hold);
            }
        } catch (...) {
            // The other workers stop at their next job; the first failure is the one told.
            next = jobs.size();
            const std::lock_guard lock(failureMutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    const unsigned threads = std::min<unsigned>(_ctx.poolSize, static_cast<unsigned>(jobs.size()));
    for (unsigned i = 1; i < threads; ++i) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return plays;
}

LevelSolution LevelSolver::Solve(const Level& level, int levelIndex) const {
    // On a level with a moving obstacle the moment the finger lifts matters: the holds of the
    // sweep over one period, and every third of them to find out whether a route can win at all.
    const float period = MovingPeriod(level);
    std::vector<int> sweep{0};
    std::vector<int> probes{0};
    if (period > 0.0f) {
        sweep.clear();
        probes.clear();
        for (int k = 0; k < kReleaseMoments; ++k) {
            sweep.push_back(static_cast<int>(
                std::lround(period * static_cast<float>(kFramesPerSecond * k) / static_cast<float>(kReleaseMoments))));
            if (k % 3 == 0) {
                probes.push_back(sweep.back());
            }
        }
    }
    struct Played {
        SolverCandidate candidate;
        SolverPlay play;
        int hold = 0;
    };
    std::vector<Played> played;
    const auto playCandidates = [&](std::vector<SolverCandidate> candidates) {
        std::vector<Job> jobs;
        for (const SolverCandidate& candidate : candidates) {
            for (const int hold : probes) {
                jobs.push_back({candidate.route, hold});
            }
        }
        const std::vector<SolverPlay> plays = PlayAll(jobs, levelIndex);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            std::size_t chosen = i * probes.size();
            for (std::size_t p = 0; p < probes.size(); ++p) {
                if (plays[i * probes.size() + p].won) {
                    chosen = i * probes.size() + p;
                    break;
                }
            }
            played.push_back({std::move(candidates[i]), plays[chosen], jobs[chosen].hold});
        }
    };
    playCandidates(Candidates(level, _ctx.footprints));

    LevelSolution solution;
    solution.straightWins = !played.empty() && played.front().play.won;
    solution.coinsTotal = static_cast<int>(level.coins.size());
    if (!level.coins.empty()) {
        std::vector<std::vector<std::size_t>> orders;
        for (const Played& each : played) {
            if (each.play.won && std::find(orders.begin(), orders.end(), each.candidate.gates) == orders.end()) {
                orders.push_back(each.candidate.gates);
            }
        }
        std::vector<SolverCandidate> coinRoutes;
        for (const auto& gates : orders) {
            for (SolverCandidate& candidate : CoinCandidates(level, _ctx.footprints, gates)) {
                const auto same = [&](const auto& other) { return other.route == candidate.route; };
                if (std::none_of(played.begin(), played.end(),
                                 [&](const Played& other) { return same(other.candidate); }) &&
                    std::none_of(coinRoutes.begin(), coinRoutes.end(), same)) {
                    coinRoutes.push_back(std::move(candidate));
                }
            }
        }
        playCandidates(std::move(coinRoutes));
    }
    solution.tried = static_cast<int>(played.size());

    // The winners, roomiest first, the shorter of two as roomy.
    struct Winner {
        const Played* played;
        float slack;
        float length;
    };
    std::vector<Winner> winners;
    for (const Played& each : played) {
        if (!each.play.won) {
            continue;
        }
        winners.push_back({&each, Slack(level, _ctx.footprints, each.candidate.route, each.play.gatesCounted),
                           RouteLength(level, each.candidate.route)});
        for (const std::size_t gate : Phantoms(level, _ctx.footprints, each.candidate.route, each.play.gatesCounted)) {
            if (std::find(solution.phantom.begin(), solution.phantom.end(), gate) == solution.phantom.end()) {
                solution.phantom.push_back(gate);
            }
        }
    }
    std::sort(solution.phantom.begin(), solution.phantom.end());
    std::stable_sort(winners.begin(), winners.end(), [](const Winner& a, const Winner& b) {
        return a.slack != b.slack ? a.slack > b.slack : a.length < b.length;
    });
    solution.winning = static_cast<int>(winners.size());
    solution.winnable = !winners.empty();
    // A hint is drawn and driven in front of the player: room does not buy any length of detour.
    float shortest = std::numeric_limits<float>::infinity();
    for (const Winner& winner : winners) {
        shortest = std::min(shortest, winner.length);
    }
    std::vector<Winner> hints;
    std::copy_if(winners.begin(), winners.end(), std::back_inserter(hints),
                 [&](const Winner& winner) { return winner.length <= shortest * kLongestHintToShortest; });
    for (const Winner& winner : winners) {
        if (winner.played->play.coins > solution.coins) {
            solution.coins = winner.played->play.coins;
            solution.coinRoute = winner.played->candidate.route;
        }
    }

    if (solution.winnable) {
        // The roomiest winner that still wins drawn a unit to either side, as a player's finger
        // would; the roomiest when none does.
        const std::size_t tries = std::min(kSturdyTries, hints.size());
        std::vector<Job> jobs;
        for (std::size_t i = 0; i < tries; ++i) {
            for (const float side : {-kSturdyShift, kSturdyShift}) {
                jobs.push_back({Shifted(level, hints[i].played->candidate.route, side), hints[i].played->hold});
            }
        }
        const std::vector<SolverPlay> shifted = PlayAll(jobs, levelIndex);
        const Winner* hint = &hints.front();
        for (std::size_t i = 0; i < tries; ++i) {
            if (shifted[2 * i].won && shifted[2 * i + 1].won) {
                hint = &hints[i];
                solution.sturdy = true;
                break;
            }
        }
        solution.route = hint->played->candidate.route;
        solution.gates = hint->played->play.gatesCounted;
        solution.slack = hint->slack;
        solution.hintHold = hint->played->hold;

        if (period > 0.0f) {
            std::vector<Job> moments;
            for (const int hold : sweep) {
                moments.push_back({solution.route, hold});
            }
            const std::vector<SolverPlay> released = PlayAll(moments, levelIndex);
            solution.releaseTried = static_cast<int>(released.size());
            // The middle of the longest run of winning moments.
            std::size_t bestStart = 0;
            std::size_t bestLength = 0;
            for (std::size_t start = 0; start < released.size();) {
                if (!released[start].won) {
                    ++start;
                    continue;
                }
                std::size_t end = start;
                while (end < released.size() && released[end].won) {
                    ++end;
                }
                solution.releaseWon += static_cast<int>(end - start);
                if (end - start > bestLength) {
                    bestLength = end - start;
                    bestStart = start;
                }
                start = end;
            }
            if (bestLength > 0) {
                solution.hintHold = sweep[bestStart + (bestLength - 1) / 2];
            }
        }
    }

    std::vector<Job> blind;
    for (const SolverCandidate& candidate : BlindCandidates(level, levelIndex, _ctx.footprints)) {
        blind.push_back({candidate.route, 0});
    }
    const std::vector<SolverPlay> blindPlays = PlayAll(blind, levelIndex);
    solution.blindTried = static_cast<int>(blindPlays.size());
    solution.blindWon = static_cast<int>(
        std::count_if(blindPlays.begin(), blindPlays.end(), [](const SolverPlay& p) { return p.won; }));
    return solution;
}

engine::JsonDocument LevelSolver::Report(int levelIndex, const LevelContainer& container,
                                         const LevelSolution& solution) {
    engine::JsonDocument gates = engine::JsonDocument::array();
    for (const std::size_t gate : solution.gates) {
        gates.push_back(GateName(*container.countChangers.at(gate)));
    }
    engine::JsonDocument phantom = engine::JsonDocument::array();
    for (const std::size_t gate : solution.phantom) {
        phantom.push_back({{"index", gate}, {"gate", GateName(*container.countChangers.at(gate))}});
    }
    const auto share = [](int won, int tried) { return tried > 0 ? std::round(1000.0 * won / tried) / 1000.0 : 0.0; };
    engine::JsonDocument report;
    report["level"] = levelIndex;
    report["file"] = container.file;
    report["winnable"] = solution.winnable;
    report["route"] = RouteJson(solution.route);
    report["gates"] = std::move(gates);
    report["tried"] = solution.tried;
    report["winning"] = solution.winning;
    report["straightWins"] = solution.straightWins;
    report["slack"] = solution.winnable ? engine::JsonDocument(Hundredths(solution.slack)) : engine::JsonDocument();
    report["sturdy"] = solution.sturdy;
    report["coins"] = solution.coins;
    report["coinsTotal"] = solution.coinsTotal;
    report["coinRoute"] = RouteJson(solution.coinRoute);
    report["phantom"] = std::move(phantom);
    report["blind"] = {{"share", share(solution.blindWon, solution.blindTried)},
                       {"won", solution.blindWon},
                       {"tried", solution.blindTried}};
    report["release"] = solution.releaseTried > 0
                            ? engine::JsonDocument{{"share", share(solution.releaseWon, solution.releaseTried)},
                                                   {"won", solution.releaseWon},
                                                   {"tried", solution.releaseTried}}
                            : engine::JsonDocument();
    report["hintHold"] = solution.hintHold;
    return report;
}

void LevelSolver::WriteHint(const std::filesystem::path& levelFile, const std::vector<Vector2>& route,
                            std::optional<int> hold) {
    engine::JsonDocument level = engine::Json::Parse(engine::Json::ReadFile(levelFile));
    level["hintRoute"] = RouteJson(route);
    if (hold) {
        level["hintHold"] = *hold;
    }
    // Written beside the file and moved over it, so a level file is never left half written.
    const std::filesystem::path written = levelFile.string() + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << level.dump(2) << '\n';
        out.close();
        if (!out) {
            throw std::runtime_error("cannot write " + written.string());
        }
    }
    std::filesystem::rename(written, levelFile);
}

int LevelSolver::Run(const std::filesystem::path& contentFolder, std::optional<int> level, bool writeHints) {
    std::vector<std::shared_ptr<const LevelContainer>> levels;
    SolverFootprints footprints;
    {
        engine::Scene scene;
        RegisterGameComponents(scene.componentRegistry());
        try {
            const auto prefabs = ContentFolder::Load(contentFolder, scene).prefabs;
            levels = prefabs->levels;
            footprints = SolverFootprints::Of(*prefabs);
        } catch (const engine::ContentError& error) {
            std::cerr << "convoy: " << error.what() << '\n';
            return GameApp::kExitBadInput;
        }
    }
    const int count = static_cast<int>(levels.size());
    if (level && (*level < 0 || *level >= count)) {
        std::cerr << "convoy: --level " << *level << " is out of range: expected a level from 0 to " << count - 1
                  << '\n';
        return GameApp::kExitBadInput;
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::cerr << "convoy: cannot find the game's own binary to play the levels with: " << error.message() << '\n';
        return GameApp::kExitBadInput;
    }
    const LevelSolver solver(ctx{self, contentFolder, std::thread::hardware_concurrency(), footprints});
    try {
        for (int index = level.value_or(0); index < (level ? *level + 1 : count); ++index) {
            const LevelContainer& container = *levels[static_cast<std::size_t>(index)];
            const LevelSolution solution = solver.Solve(Level(container), index);
            std::cout << Report(index, container, solution).dump() << std::endl;
            if (writeHints && solution.winnable) {
                WriteHint(contentFolder / container.file, solution.route,
                          solution.releaseTried > 0 ? std::optional<int>(solution.hintHold) : std::nullopt);
            }
        }
    } catch (const std::exception& failure) {
        std::cerr << "convoy: the levels could not be played: " << failure.what() << '\n';
        return GameApp::kExitBadInput;
    }
    return GameApp::kExitSuccess;
}

}  // namespace Pellworth
