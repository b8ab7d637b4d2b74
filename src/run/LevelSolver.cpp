/*
 * Finds out whether levels can be won by playing them. For each level Run calls Solve, which lists
 * candidate routes from the level's geometry and lets a pool of threads play them through Wins:
 * each play is a child process of this same binary, with its own scratch folder, whose trace tells
 * how it ended. The shortest winning route becomes the solution, is printed as one JSON line and,
 * if asked for, is written into the level's file. The order of the candidates matters, since Solve
 * reads the first one as the straight route.
 */
#include "run/LevelSolver.hpp"

#include "app/ContentFolder.hpp"
#include "app/GameApp.hpp"
#include "app/GameComponents.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/scene/Scene.hpp"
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
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

// POSIX leaves this declaration to the program. RunChild passes it on, so a child sees the same
// environment as this process.
extern char** environ;

namespace Pellworth {

namespace {

using engine::Vector2;

// How far before and after a gate's centre the route aims, so the convoy drives straight through.
constexpr float kGateLead = 2.0f;
// Half the width of the leader car, whose sides meet what the middle of its route passes by.
constexpr float kCarHalfWidth = 1.1f;
// How far past the finish the route goes, so the convoy does not stop short of it.
constexpr float kBeyondFinish = 5.0f;
// A won level reaches FINISH well within this; a lost one stops at GAMEOVER or never ends.
constexpr int kMaxPlayFrames = 3000;

// Drops the height: from here on the y of a Vector2 is the world's z, which is why OnField clamps
// y to the limits for z.
Vector2 Ground(const engine::Vector3& position) { return {position.x, position.z}; }

// Each axis is clamped by itself, so a point beyond the edge lands on the edge and the line
// towards it may turn a little.
Vector2 OnField(Vector2 point) {
    return {std::clamp(point.x, ContentFolder::kFieldMinX, ContentFolder::kFieldMaxX),
            std::clamp(point.y, ContentFolder::kFieldMinZ, ContentFolder::kFieldMaxZ)};
}

// Gives a vector of length 1. Two points that practically coincide have no direction and would
// divide by almost zero, so +z is taken instead.
Vector2 Direction(Vector2 from, Vector2 to) {
    const Vector2 delta = to - from;
    const float length = std::hypot(delta.x, delta.y);
    return length > 1e-4f ? delta / length : Vector2{0.0f, 1.0f};
}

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

std::vector<GroundBox> ObstacleBoxes(const Level& level, const SolverFootprints& footprints) {
    std::vector<GroundBox> boxes;
    for (const auto& obstacle : level._obstacles) {
        // The type is an index into the list that SolverFootprints::Of fills in the order of the
        // prefabs. A type beyond its end gets a box of 4 by 1 by 1.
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
    // The sign of the dot product tells from which side the route comes. For a gate at (0, 10)
    // facing (0, 1), a route from (0, 0) enters at (0, 8) and leaves at (0, 12); from (0, 20) the
    // two are swapped. Both are then clamped to the field.
    const Vector2 delta = gate.centre - last;
    const float side = delta.x * gate.along.x + delta.y * gate.along.y >= 0.0f ? 1.0f : -1.0f;
    return {OnField(gate.centre - gate.along * (side * kGateLead)),
            OnField(gate.centre + gate.along * (side * kGateLead))};
}

void AddBeyondFinish(const Level& level, std::vector<Vector2>& route) {
    const Vector2 finish = Ground(level.finishPosition);
    // Takes the route's last point to be the finish, so it has to run after that point is added.
    // The point before it gives the direction, or the home when there is none: coming from (0, 40)
    // to a finish at (0, 50), it adds (0, 55).
    const Vector2 from = route.size() > 1 ? route[route.size() - 2] : Ground(level.homePosition);
    route.push_back(OnField(finish + Direction(from, finish) * kBeyondFinish));
}

// The route straight through the centres of the chosen gates to the finish and beyond, whatever
// stands in its way.
std::vector<Vector2> RouteThrough(const Level& level, const std::vector<std::size_t>& gates,
                                  const SolverFootprints& footprints) {
    std::vector<Vector2> route;
    // Each passage is turned towards where the previous one ended. Two gates give six points: an
    // entry and an exit for each, the finish and the point beyond it.
    Vector2 last = Ground(level.homePosition);
    for (const std::size_t gate : gates) {
        const auto [entry, exit] = GatePassage(GateBox(*level._countChangers[gate], footprints), last);
        route.push_back(entry);
        route.push_back(exit);
        last = exit;
    }
    route.push_back(Ground(level.finishPosition));
    AddBeyondFinish(level, route);
    return route;
}

// The route through the chosen gates that keeps the clearance from the obstacles, from the gates
// still to come that it does not aim for, and from the finish until the last stretch; none when
// some stretch is shut.
std::optional<std::vector<Vector2>> PlannedRoute(const Level& level, const std::vector<std::size_t>& gates,
                                                 const SolverFootprints& footprints, float clearance) {
    const RoutePlanner planner({{ContentFolder::kFieldMinX, ContentFolder::kFieldMinZ},
                                {ContentFolder::kFieldMaxX, ContentFolder::kFieldMaxZ},
                                clearance});
    const std::vector<GroundBox> obstacles = ObstacleBoxes(level, footprints);
    // Marks the gates already driven through, which no longer block the stretches that follow.
    std::vector<bool> spent(level._countChangers.size(), false);
    const auto inTheWay = [&](std::optional<std::size_t> target, bool finishOpen) {
        std::vector<GroundBox> boxes = obstacles;
        for (std::size_t i = 0; i < level._countChangers.size(); ++i) {
            // An empty target differs from every index, so on the last stretch all gates not yet
            // spent are in the way.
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
    for (const std::size_t gate : gates) {
        const auto [entry, exit] = GatePassage(GateBox(*level._countChangers[gate], footprints), last);
        // The target itself is left out of the boxes, because the entry lies only kGateLead from
        // its centre, where the clearance could shut it off. From the entry to the exit the route
        // goes straight, without planning.
        const auto stretch = planner.Plan(last, entry, inTheWay(gate, false));
        if (!stretch) {
            return std::nullopt;
        }
        route.insert(route.end(), stretch->begin(), stretch->end());
        route.push_back(exit);
        spent[gate] = true;
        last = exit;
    }
    // Only this stretch may touch the finish, so its box is left out here.
    const auto stretch = planner.Plan(last, Ground(level.finishPosition), inTheWay(std::nullopt, true));
    if (!stretch) {
        return std::nullopt;
    }
    route.insert(route.end(), stretch->begin(), stretch->end());
    AddBeyondFinish(level, route);
    return route;
}

// Every ordered choice of up to kMaxGatesPerRoute distinct gates, shortest choices first.
void GateSequences(std::size_t gateCount, std::vector<std::size_t>& current, std::vector<std::vector<std::size_t>>& out,
                   std::size_t length) {
    // Works by backtracking: current is a stack that is back to its old content on return, so
    // Candidates can pass the same vector for each length. Length 2 out of 3 gates gives 0 1, 0 2,
    // 1 0, 1 2, 2 0 and 2 1; length 0 gives one empty choice.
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

// A file that cannot be opened reads as an empty text. For a trace that means no end state, and so
// no win.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state the trace's closing line reports, or none when the run wrote no such line.
std::string EndState(const std::filesystem::path& trace) {
    std::istringstream lines(ReadText(trace));
    std::string line;
    std::string state;
    // Lines that are not valid JSON are skipped, such as one cut short when a child died. If there
    // are several "end" events, the last one counts.
    while (std::getline(lines, line)) {
        const auto event = engine::Json::TryParse(line);
        if (event && event->is_object() && event->value("event", std::string()) == "end") {
            state = event->value("state", std::string());
        }
    }
    return state;
}

// A fresh folder for one child's saved data, script and trace; removed with the object.
class ScratchFolder final {
public:
    // mkdtemp creates the folder and replaces the X's in the string itself, so workers running
    // side by side each get their own. The path is known only after the call.
    ScratchFolder() {
        std::string pattern = (Root() / "convoy-solve-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "cannot make a folder for a solver run");
        }
        _path = pattern;
    }
    // A copy would remove the same folder a second time, perhaps while the other object's child is
    // still using it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        // A destructor must not throw, so a folder that cannot be removed is left behind without a
        // word.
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
    // These pointers lead into program and copies, so neither string list may change or end before
    // posix_spawn returns. The list has to close with a null pointer.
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
    // The child gets no terminal input to wait for, and its output stays out of the JSON Lines
    // that Run prints to standard output.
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
    // A signal can interrupt the wait while the child is still running, so EINTR only means to
    // wait again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child ended by a signal has no exit code. It gets -1, which cannot be mistaken for a real
    // one, as those run from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The gates a route drives through, in the order it meets them: a line may take a gate it never
// aimed for, with the edge of the car.
std::vector<std::size_t> GatesPassed(const Level& level, const std::vector<Vector2>& route,
                                     const SolverFootprints& footprints) {
    std::vector<std::size_t> passed;
    Vector2 last = Ground(level.homePosition);
    for (const Vector2 next : route) {
        const Vector2 delta = next - last;
        // The lower bound prevents a division by zero when two points of the route coincide.
        const float lengthSquared = std::max(delta.x * delta.x + delta.y * delta.y, 1e-6f);
        std::vector<std::pair<float, std::size_t>> hits;
        for (std::size_t i = 0; i < level._countChangers.size(); ++i) {
            const GroundBox gate = GateBox(*level._countChangers[i], footprints);
            if (std::find(passed.begin(), passed.end(), i) == passed.end() && gate.Crosses(last, next, kCarHalfWidth)) {
                const Vector2 centre = gate.centre;
                // How far along the stretch the gate's centre lies, 0 at its start and 1 at its
                // end. From (0, 0) to (0, 20), a centre at (3, 5) gives 5 * 20 / 400 = 0.25 and
                // one at (0, 15) gives 0.75, so sorting puts them in driving order.
                hits.emplace_back(((centre.x - last.x) * delta.x + (centre.y - last.y) * delta.y) / lengthSquared, i);
            }
        }
        std::sort(hits.begin(), hits.end());
        for (const auto& hit : hits) {
            passed.push_back(hit.second);
        }
        last = next;
    }
    return passed;
}

// Points in hundredths, as the candidates hold them; whole numbers stay whole.
engine::JsonDocument RouteJson(const std::vector<Vector2>& route) {
    const auto tidy = [](float value) -> engine::JsonDocument {
        // 2.346 becomes 2.35, while 3.001 becomes the integer 3 and is written without a decimal
        // point. A tiny negative value turns into a plain 0 rather than -0.0.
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
    // A type without an entry in the table is named by its value alone.
    return std::to_string(gate.value);
}

}  // namespace

// std::thread::hardware_concurrency may return 0 when it cannot tell; that becomes one worker.
LevelSolver::LevelSolver(const ctx& context) : _ctx(context) { _ctx.poolSize = std::max(1u, _ctx.poolSize); }

std::vector<SolverCandidate> LevelSolver::Candidates(const Level& level, const SolverFootprints& footprints) {
    std::vector<std::vector<std::size_t>> sequences;
    std::vector<std::size_t> current;
    const std::size_t longest = std::min(kMaxGatesPerRoute, level._countChangers.size());
    // Starting at length 0 makes the route without any gate the first candidate, on which Solve
    // relies for straightWins. If up to 2 of 3 gates may be chosen, there are 1 + 3 + 6 = 10
    // choices with at most three routes each.
    for (std::size_t length = 0; length <= longest; ++length) {
        GateSequences(level._countChangers.size(), current, sequences, length);
    }
    std::vector<SolverCandidate> candidates;
    const auto add = [&](std::vector<Vector2> route, const std::vector<std::size_t>& gates) {
        // Hundredths are finer than a finger draws, and the route played is the one a hint keeps.
        for (Vector2& point : route) {
            // The rounding has to come before the comparison below: it is exact, and without it
            // routes that differ by a trace of float error would both be played.
            point = glm::round(point * 100.0f) / 100.0f;
        }
        // A planned route that found nothing in the way is the straight one again.
        const bool known = std::any_of(candidates.begin(), candidates.end(),
                                       [&](const SolverCandidate& other) { return other.route == route; });
        if (!known) {
            candidates.push_back({std::move(route), gates});
        }
    };
    for (const auto& gates : sequences) {
        // The straight route goes in first, so a planned route equal to it is the one dropped. A
        // clearance for which some stretch is shut adds nothing.
        add(RouteThrough(level, gates, footprints), gates);
        for (const float clearance : {kTightClearance, kRoomyClearance}) {
            if (auto planned = PlannedRoute(level, gates, footprints, clearance)) {
                add(std::move(*planned), gates);
            }
        }
    }
    return candidates;
}

// Reads each box from the first BoxCollider on the template's root node; nodes below the root are
// not searched. A missing template, or a root without such a collider, gives the fallback.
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
                // A setting that is absent or is not a list of three gives the default: a centre
                // at the origin or a size of 1 on each axis.
                if (found == component.settings.end() || !found->is_array() || found->size() != 3) {
                    return otherwise;
                }
                return engine::Vector3{(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
            };
            // The collider is stored unscaled, so each axis is multiplied by the root's scale: a
            // size of (4, 1, 1) at a scale of (2, 1, 1) becomes (8, 1, 1).
            box.centre = read("center", engine::Vector3{0.0f}) * root.scale;
            box.size = read("size", engine::Vector3{1.0f}) * root.scale;
            return box;
        }
        return fallback;
    };
    SolverFootprints footprints;
    footprints.gate = boxOf(prefabs.countChanger.get(), footprints.gate);
    footprints.finish = boxOf(prefabs.finish.get(), footprints.finish);
    // Each prefab adds exactly one entry, even if it is null, so that the position in the list
    // stays equal to the obstacle's type.
    for (const auto& obstacle : prefabs.obstacles) {
        footprints.obstacles.push_back(boxOf(obstacle.get(), {{0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 1.0f}}));
    }
    return footprints;
}

// Counts the way from the home to the first point as well: from (0, 0) through (3, 4) to (3, 10)
// it is 5 + 6 = 11.
float LevelSolver::RouteLength(const Level& level, const std::vector<Vector2>& route) {
    float length = 0.0f;
    Vector2 last = Ground(level.homePosition);
    for (const Vector2 point : route) {
        length += std::hypot(point.x - last.x, point.y - last.y);
        last = point;
    }
    return length;
}

bool LevelSolver::Wins(const std::vector<Vector2>& route, int levelIndex) const {
    // Has to live until the trace is read in the return statement; the folder and all that the
    // child wrote go away with it.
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
    // Allows 5 frames to reach START, taps, draws the whole route as one stroke that begins on the
    // leader car, then waits for either ending. FINISH and GAMEOVER both end the wait, so a lost
    // run does not use up all of its frames.
    const engine::JsonDocument script{
        {"steps",
         {{{"until", {{"state", "START"}, {"max_frames", 5}}}},
          {{"tap", true}},
          {{"stroke", {{"from", "leader"}, {"world", world}}}},
          {{"until", {{"state", {"FINISH", "GAMEOVER"}}, {"max_frames", kMaxPlayFrames}}}}}}};
    const std::filesystem::path scriptFile = scratch.path() / "script.json";
    const std::filesystem::path traceFile = scratch.path() / "trace.jsonl";
    // The temporary stream closes at the end of this statement, so the script is on file before
    // the child starts.
    std::ofstream(scriptFile) << script.dump();
    const int code =
        RunChild(_ctx.binary, {"--headless", "--data-dir", data.string(), "--content", _ctx.contentFolder.string(),
                               "--script", scriptFile.string(), "--trace", traceFile.string()});
    // Both conditions are needed: a run that ends in GAMEOVER can still exit with success. A child
    // that crashes or writes no end line counts as a loss, whereas one that cannot be started
    // throws in RunChild.
    return code == GameApp::kExitSuccess && EndState(traceFile) == "FINISH";
}

LevelSolution LevelSolver::Solve(const Level& level, int levelIndex) const {
    const std::vector<SolverCandidate> candidates = Candidates(level, _ctx.footprints);
    // Not a vector of bool, which packs several flags into one byte: workers that write
    // neighbouring flags would then race. With char each worker writes to memory of its own.
    std::vector<char> won(candidates.size(), 0);
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    // Everything is caught here, because an exception that leaves a thread's function ends the
    // whole process. It is kept and thrown again on the calling thread.
    const auto work = [&] {
        try {
            // The atomic counter hands each index to exactly one worker, so a slow play holds up
            // only its own thread.
            for (std::size_t i = next++; i < candidates.size(); i = next++) {
                won[i] = Wins(candidates[i].route, levelIndex) ? 1 : 0;
            }
        } catch (...) {
            // The other workers stop at their next candidate; the first failure is the one told.
            next = candidates.size();
            const std::lock_guard lock(failureMutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    const unsigned threads = std::min<unsigned>(_ctx.poolSize, static_cast<unsigned>(candidates.size()));
    // Starts at 1 because the calling thread works too. With a pool of 8 and 3 candidates, two
    // threads are added and three plays run at once.
    for (unsigned i = 1; i < threads; ++i) {
        pool.emplace_back(work);
    }
    work();
    // After the joins no worker is left, so failure and won can be read without the lock.
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }

    LevelSolution solution;
    solution.tried = static_cast<int>(candidates.size());
    // Candidate 0 is the route without gates, straight to the finish.
    solution.straightWins = !won.empty() && won[0] != 0;
    float shortest = 0.0f;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!won[i]) {
            continue;
        }
        ++solution.winning;
        const float length = RouteLength(level, candidates[i].route);
        // While winnable is false, shortest has no meaning yet and is not compared. Of two routes
        // of equal length the earlier stays, which is the one that aims for no more gates than the
        // other.
        if (!solution.winnable || length < shortest) {
            solution.winnable = true;
            shortest = length;
            solution.route = candidates[i].route;
            // Worked out anew from the route rather than taken from the candidate, whose list
            // holds only the gates it aimed for.
            solution.gates = GatesPassed(level, candidates[i].route, _ctx.footprints);
        }
    }
    return solution;
}

// For a level without a winning route, "route" and "gates" are empty lists and "winnable" is
// false.
engine::JsonDocument LevelSolver::Report(int levelIndex, const LevelContainer& container,
                                         const LevelSolution& solution) {
    engine::JsonDocument route = RouteJson(solution.route);
    engine::JsonDocument gates = engine::JsonDocument::array();
    for (const std::size_t gate : solution.gates) {
        // The indexes were counted in the Level's _countChangers but are looked up in the
        // container's list, so both must keep the same order. An index out of range throws.
        gates.push_back(GateName(*container.countChangers.at(gate)));
    }
    engine::JsonDocument report;
    report["level"] = levelIndex;
    report["file"] = container.file;
    report["winnable"] = solution.winnable;
    report["route"] = std::move(route);
    report["gates"] = std::move(gates);
    report["tried"] = solution.tried;
    report["winning"] = solution.winning;
    report["straightWins"] = solution.straightWins;
    return report;
}

void LevelSolver::WriteHint(const std::filesystem::path& levelFile, const std::vector<Vector2>& route) {
    // The whole file is parsed and written again with an indent of 2, so its formatting may change
    // even though only hintRoute does.
    engine::JsonDocument level = engine::Json::Parse(engine::Json::ReadFile(levelFile));
    level["hintRoute"] = RouteJson(route);
    // Written beside the file and moved over it, so a level file is never left half written.
    const std::filesystem::path written = levelFile.string() + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << level.dump(2) << '\n';
        // Buffered data may fail to reach the disk only on closing, so the stream is closed before
        // it is tested. If this throws, the level file has not been touched yet.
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
        // The scene is needed only for loading. The levels are shared pointers and the footprints
        // plain values, so both outlast it.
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
    // With 12 levels the valid numbers are 0 to 11.
    if (level && (*level < 0 || *level >= count)) {
        std::cerr << "convoy: --level " << *level << " is out of range: expected a level from 0 to " << count - 1
                  << '\n';
        return GameApp::kExitBadInput;
    }
    std::error_code error;
    // Linux keeps a link to the running binary here, which also works when the program was started
    // by a bare name or a relative path.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::cerr << "convoy: cannot find the game's own binary to play the levels with: " << error.message() << '\n';
        return GameApp::kExitBadInput;
    }
    const LevelSolver solver(ctx{self, contentFolder, std::thread::hardware_concurrency(), footprints});
    try {
        // Covers one level when one was asked for (for 4, just index 4), otherwise all of them.
        for (int index = level.value_or(0); index < (level ? *level + 1 : count); ++index) {
            const LevelContainer& container = *levels[static_cast<std::size_t>(index)];
            const LevelSolution solution = solver.Solve(Level(container), index);
            // std::endl flushes, so each level's line is out as soon as that level is done, and
            // stays out if a later one fails.
            std::cout << Report(index, container, solution).dump() << std::endl;
            if (writeHints && solution.winnable) {
                WriteHint(contentFolder / container.file, solution.route);
            }
        }
    } catch (const std::exception& failure) {
        // The first failure ends the run: the levels after it are not played.
        std::cerr << "convoy: the levels could not be played: " << failure.what() << '\n';
        return GameApp::kExitBadInput;
    }
    // A level that cannot be won is a result, not an error; it shows only in the "winnable" field
    // of its line.
    return GameApp::kExitSuccess;
}

}  // namespace Pellworth
