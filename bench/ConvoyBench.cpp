// SPDX-License-Identifier: MIT
// What a level costs while its convoy drives, exactly as a headless run plays it (the drawing
// ground, every car's step, the gates and the finish):
// - the frame of a level with 10, 100, 1,000 and 10,000 cars on the road, and how it grows per
//   ten times the cars (target: at most 2 ms at 10,000 and at most 11 times per step);
// - the one frame in which a gate adds 9,999 cars, against an ordinary 10,000-car frame (target:
//   at most 16 ms);
// - the slowest frame while 2,000 and 10,000 cars arrive at the finish and are admitted (target:
//   at most 2 ms and 8 ms), in wall time and in the time the thread itself ran;
// - a level at the content limits (256 gates, obstacles and coins) against one with none, the
//   convoy standing at home (target: at most 10 times);
// - the heap taken by each extra car (target: at most 2 KiB).
// Run a Release build on one core: taskset -c 3 build/release/bench/ConvoyBench
#include "app/ContentFolder.hpp"
#include "app/EnterPoint.hpp"
#include "run/GameComponents.hpp"
#include "app/GameContent.hpp"
#include "model/LevelContainer.hpp"
#include "model/PrefabsInfo.hpp"
#include "app/Root.hpp"
#include "app/RootEntity.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameEntity.hpp"
#include "game/GameLogicEntity.hpp"
#include "game/LevelEntity.hpp"
#include "run/HeadlessScript.hpp"
#include "run/ScriptDriver.hpp"
#include "vehicles/CarObject.hpp"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Pellworth::GameState;

constexpr int kMostCars = 10000;

// A copy of the shipped content whose first level starts one car and adds the rest at a gate
// `gateZ` along the road, with the spawn cap raised so that every car is really there. The files
// keep to the content's limits (at most 5,000 cars, gates of at most 1,000); the game the bench
// plays lifts the cap and the gate's number in memory, past what a level file may ask for.
class BenchContent {
public:
    // objectsEach: gates, obstacles and coins of each kind set out beside the road, past the finish.
    BenchContent(int cars, float gateZ, int objectsEach = 0, float finishZ = 58.0f) : _cars(cars) {
        _folder =
            fs::temp_directory_path() / ("convoy-bench-" + std::to_string(::getpid()) + "-" + std::to_string(cars) +
                                         "-" + std::to_string(static_cast<int>(gateZ)) + "-" +
                                         std::to_string(objectsEach) + "-" + std::to_string(static_cast<int>(finishZ)));
        fs::remove_all(_folder);
        fs::copy(CONVOY_SOURCE_CONTENT_DIR, _folder, fs::copy_options::recursive);
        Edit("catalogue.json", [](engine::JsonDocument& catalogue) {
            catalogue["maxSpawnedCars"] = Pellworth::ContentFolder::kMaxSpawnedCarsLimit;
        });
        Edit("levels/level01.json", [&](engine::JsonDocument& level) {
            level["startCarCount"] = 1;
            level["needCarCount"] = 1;
            level["homePosition"] = {0, 0, -8};
            level["finishPosition"] = {0, 0, finishZ};
            engine::JsonDocument gates = engine::JsonDocument::array();
            if (cars > 1) {
                gates.push_back(
                    {{"position", {0, 0, gateZ}}, {"rotation", {0, 0, 0, 1}}, {"type", "plus"}, {"value", 1}});
            }
            engine::JsonDocument obstacles = engine::JsonDocument::array();
            engine::JsonDocument coins = engine::JsonDocument::array();
            static const char* const kinds[] = {"barierBeton", "poddon",         "barierTraffic",
                                                "cone",        "trashContainer", "woodPile"};
            // A grid of 16 by 16 spots per kind over the field: gates near the home, obstacles in the
            // middle, coins towards the finish.
            for (int i = 0; i < objectsEach; ++i) {
                const float x = -14.0f + 1.85f * static_cast<float>(i % 16);
                const float z = -8.0f + 1.3f * static_cast<float>(i / 16);
                gates.push_back({{"position", {x, 0, z}}, {"rotation", {0, 0, 0, 1}}, {"type", "plus"}, {"value", 1}});
                obstacles.push_back(
                    {{"position", {x, 0, z + 22.0f}}, {"rotation", {0, 0, 0, 1}}, {"type", kinds[i % 6]}});
                coins.push_back({{"position", {x, 0, z + 44.0f}}});
            }
            level["countChangers"] = gates;
            level["obstacles"] = obstacles;
            level["coinObjects"] = coins;
            level.erase("hintRoute");
        });
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;
    ~BenchContent() { fs::remove_all(_folder); }

    const fs::path& folder() const { return _folder; }
    int cars() const { return _cars; }

private:
    template <typename Change>
    void Edit(const std::string& relative, Change change) {
        const fs::path file = _folder / relative;
        engine::JsonDocument json = engine::Json::Parse(engine::Json::ReadFile(file));
        change(json);
        std::ofstream(file) << engine::Json::ToText(json);
    }

    fs::path _folder;
    int _cars = 1;
};

std::optional<engine::Vector3> LeaderPosition(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.rootObjects()) {
        if (auto* leader = root->GetComponentInChildren<Sketchway::CarObject>()) {
            return leader->transform().position();
        }
    }
    return std::nullopt;
}

// The game on its main scene, started and driven by a script, as a headless run plays it.
class BenchGame {
public:
    explicit BenchGame(const BenchContent& content) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        Pellworth::RegisterGameComponents(_scene.componentRegistry());
        _scene.input().SetSource(_input);
        const Pellworth::GameContent loaded = Pellworth::ContentFolder::Load(content.folder(), _scene);
        // The cap and the first level as the bench wants them, beyond what a file may say.
        auto catalogue = std::make_shared<Pellworth::PrefabsInfo>(*loaded.prefabs);
        catalogue->maxSpawnedCars = 2 * kMostCars;
        auto level = std::make_shared<Pellworth::LevelContainer>(*catalogue->levels.front());
        level->needCarCount = content.cars();
        if (!level->countChangers.empty() && content.cars() > 1) {
            auto gate = std::make_shared<Pellworth::CountChangerObj>(*level->countChangers.front());
            gate->value = content.cars() - 1;
            level->countChangers.front() = gate;
        }
        catalogue->levels.front() = level;
        _scene.assets().Add<Pellworth::PrefabsInfo>("catalogue", catalogue);
        _scene.sceneManager().SetBuildList(loaded.scenes);
        _scene.sceneManager().LoadScene(0);
    }

    void Play(const std::string& steps) {
        Pellworth::ScriptDriver driver(
            _scene, _input,
            Pellworth::ScriptDriver::Hooks{[this] { return State(); }, [this] { return LeaderPosition(_scene); }, {}});
        driver.Run(Pellworth::HeadlessScript::Parse(R"({"steps": [)" + steps + "]}", "bench"));
    }

    // The start, and a stroke down the field at a finger's pace (a finger that leaves the car
    // before the first route point is placed draws nothing).
    void Start() {
        Play(R"({"until": {"state": "START", "max_frames": 5}}, {"tap": true},
                {"stroke": {"from": "leader", "world": [[0, 0], [0, 60]]}})");
    }

    GameState State() { return Root() ? Root()->gameStateProperty()->Value() : GameState::NONE; }
    int Cars() { return Root() ? Root()->carsCountProperty()->Value() : 0; }
    // The cars on the road, which may lag the count for a few frames after a gate adds thousands.
    std::size_t CarsOnTheRoad() {
        const Pellworth::GameEntity* game = Root() ? Root()->gameEntity().get() : nullptr;
        const Pellworth::GameLogicEntity* world = game ? game->gameLogic().get() : nullptr;
        const Pellworth::LevelEntity* level = world ? world->levelEntity().get() : nullptr;
        return level && !level->isDisposed() ? level->pm().convoy().size() : 0;
    }
    engine::Scene& scene() { return _scene; }

private:
    Pellworth::RootEntity* Root() {
        if (!_root) {
            for (engine::GameObject* object : _scene.rootObjects()) {
                if (auto* enterPoint = object->GetComponent<Pellworth::EnterPoint>();
                    enterPoint && enterPoint->root()) {
                    _root = enterPoint->root()->rootEntity().get();
                }
            }
        }
        return _root;
    }

    engine::Scene _scene;
    std::shared_ptr<engine::ScriptInputSource> _input = std::make_shared<engine::ScriptInputSource>();
    Pellworth::RootEntity* _root = nullptr;
};

// The time this thread has run, which a frame waiting for the core while another process has it
// does not count.
double ThreadCpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Small blocks in the arena plus large ones the allocator maps on their own.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_ConvoyFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const BenchContent content(cars, -2.0f);
    BenchGame game(content);
    game.Start();
    // Until the whole convoy is through the gate and on the road.
    game.Play(R"({"wait": 30})");
    for (auto _ : state) {
        game.scene().Tick();
    }
    state.counters["cars"] = game.Cars();
    state.counters["objects"] = static_cast<double>(game.scene().objectCount());
    state.SetLabel(std::string("state ") + std::string(Pellworth::GameStateName(game.State())));
}
BENCHMARK(BM_ConvoyFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(kMostCars)->Iterations(120)->Unit(benchmark::kMicrosecond);

// The gate stands a little way down the road, so the leader meets it during the timed frames. The
// game may spread the new cars over a few frames; the slowest frame from the gate until the last
// car is on the road is the one reported.
void BM_SpawnFrame(benchmark::State& state) {
    const BenchContent content(kMostCars, 6.0f);
    double slowest = 0.0;
    int spawnFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BenchGame>(content);
        game->Start();
        state.ResumeTiming();
        double slowestHere = 0.0;
        int framesHere = 0;
        for (int frame = 0; frame < 600 && game->CarsOnTheRoad() < static_cast<std::size_t>(kMostCars); ++frame) {
            const bool gateMet = game->Cars() >= kMostCars;
            const auto start = std::chrono::steady_clock::now();
            game->scene().Tick();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (gateMet || game->Cars() >= kMostCars) {
                slowestHere = std::max(slowestHere, ms);
                ++framesHere;
            }
        }
        state.PauseTiming();
        if (game->CarsOnTheRoad() < static_cast<std::size_t>(kMostCars)) {
            state.SkipWithError("the gate never added the cars");
            break;
        }
        slowest = std::max(slowest, slowestHere);
        spawnFrames = framesHere;
        state.SetIterationTime(slowestHere / 1000.0);
        game.reset();
        state.ResumeTiming();
    }
    state.counters["spawn_frame_ms"] = slowest;
    state.counters["spawn_frames"] = spawnFrames;
}
BENCHMARK(BM_SpawnFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The convoy drives into the finish, which admits each car as it arrives and takes it off the
// road: the slowest frame from the moment the whole convoy is on the road until the level is won.
void BM_ArrivalFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const BenchContent content(cars, -2.0f, 0, 12.0f);
    double slowest = 0.0;
    double rare = 0.0;
    double slowestCpu = 0.0;
    double rareCpu = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BenchGame>(content);
        game->Start();
        game->Play(R"({"wait": 30})");
        state.ResumeTiming();
        // Wall time, and the time the thread itself ran: another process taking the core in the
        // middle of a frame stretches the first only.
        // Room for every frame up front, so that no frame is timed growing them.
        constexpr std::size_t kMostFrames = 300000;
        std::vector<double> times;
        std::vector<double> cpuTimes;
        times.reserve(kMostFrames);
        cpuTimes.reserve(kMostFrames);
        while (times.size() < kMostFrames && game->State() == GameState::PLAY) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMilliseconds();
            game->scene().Tick();
            cpuTimes.push_back(ThreadCpuMilliseconds() - cpuStart);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        if (game->State() != GameState::FINISH || times.empty()) {
            state.SkipWithError("the convoy never won the level");
            break;
        }
        // The slowest frame, and the one slower than all but a thousandth of them, which a single
        // interruption of the process does not move.
        std::sort(times.begin(), times.end());
        slowest = std::max(slowest, times.back());
        rare = std::max(rare, times[times.size() - 1 - times.size() / 1000]);
        std::sort(cpuTimes.begin(), cpuTimes.end());
        slowestCpu = std::max(slowestCpu, cpuTimes.back());
        rareCpu = std::max(rareCpu, cpuTimes[cpuTimes.size() - 1 - cpuTimes.size() / 1000]);
        frames = static_cast<int>(times.size());
        state.SetIterationTime(times.back() / 1000.0);
        game.reset();
        state.ResumeTiming();
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["p999_ms"] = rare;
    state.counters["slowest_cpu_ms"] = slowestCpu;
    state.counters["p999_cpu_ms"] = rareCpu;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ArrivalFrame)->Arg(2000)->Arg(kMostCars)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A level with 256 gates, 256 obstacles and 256 coins against one with none, the single car
// waiting at home: what the level's still objects cost a frame on their own.
void BM_LevelObjects(benchmark::State& state) {
    const BenchContent content(1, -2.0f, static_cast<int>(state.range(0)));
    BenchGame game(content);
    game.Play(R"({"until": {"state": "START", "max_frames": 5}}, {"wait": 60})");
    for (auto _ : state) {
        game.scene().Tick();
    }
    state.counters["objects"] = static_cast<double>(game.scene().objectCount());
}
BENCHMARK(BM_LevelObjects)->Arg(0)->Arg(128)->Arg(256)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The heap a convoy of 10,000 cars takes beyond one of 1,000, per car. A game is played once
// before: what the first game builds for good (meshes, registries) is no car's.
void BM_MemoryPerCar(benchmark::State& state) {
    std::size_t perCar = 0;
    for (auto _ : state) {
        std::size_t taken[2] = {0, 0};
        const int sizes[2] = {1000, kMostCars};
        {
            const BenchContent content(sizes[0], -2.0f);
            BenchGame warmUp(content);
            warmUp.Start();
            warmUp.Play(R"({"wait": 30})");
        }
        for (int i = 0; i < 2; ++i) {
            const BenchContent content(sizes[i], -2.0f);
            const std::size_t before = HeapInUse();
            BenchGame game(content);
            game.Start();
            game.Play(R"({"wait": 30})");
            taken[i] = HeapInUse() - before;
        }
        perCar = (taken[1] - taken[0]) / static_cast<std::size_t>(sizes[1] - sizes[0]);
    }
    state.counters["bytes_per_car"] = static_cast<double>(perCar);
}
BENCHMARK(BM_MemoryPerCar)->Iterations(1)->Unit(benchmark::kMillisecond);

// The console report, then the ratios between runs of the same program run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            _microseconds[run.benchmark_name()] = run.GetAdjustedRealTime() *
                                                  (run.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0) /
                                                  (run.time_unit == benchmark::kNanosecond ? 1000.0 : 1.0);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        const auto frame = [this](int cars) {
            const auto found = _microseconds.find("BM_ConvoyFrame/" + std::to_string(cars) + "/iterations:120");
            return found == _microseconds.end() ? 0.0 : found->second;
        };
        if (frame(10) > 0.0 && frame(100) > 0.0 && frame(1000) > 0.0 && frame(kMostCars) > 0.0) {
            std::printf("growth per ten times the cars: 10 -> 100 %.1fx, 100 -> 1,000 %.1fx, 1,000 -> 10,000 %.1fx\n",
                        frame(100) / frame(10), frame(1000) / frame(100), frame(kMostCars) / frame(1000));
        }
        const auto spawn = _microseconds.find("BM_SpawnFrame/iterations:3/manual_time");
        if (spawn != _microseconds.end() && frame(kMostCars) > 0.0) {
            std::printf("spawn frame %.2f ms against an ordinary 10,000-car frame %.2f ms: %.1fx\n",
                        spawn->second / 1000.0, frame(kMostCars) / 1000.0, spawn->second / frame(kMostCars));
        }
        const auto level = [this](int each) {
            const auto found = _microseconds.find("BM_LevelObjects/" + std::to_string(each) + "/iterations:2000");
            return found == _microseconds.end() ? 0.0 : found->second;
        };
        if (level(0) > 0.0 && level(256) > 0.0) {
            std::printf("level at the content limits %.1f us against an empty one %.1f us: %.1fx (128 -> 256: %.1fx)\n",
                        level(256), level(0), level(256) / level(0), level(128) > 0.0 ? level(256) / level(128) : 0.0);
        }
    }

private:
    std::map<std::string, double> _microseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
