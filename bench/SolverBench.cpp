// SPDX-License-Identifier: MIT
// Time to solve one shipped level on one core: every candidate route played in the real game, one
// child process after another. The last level, with the most gates, has the most candidates.
#include "app/ContentFolder.hpp"
#include "app/GameContent.hpp"
#include "engine/scene/Scene.hpp"
#include "model/Level.hpp"
#include "run/GameComponents.hpp"
#include "run/LevelSolver.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<const Pellworth::PrefabsInfo> ShippedContent() {
    engine::Scene scene;
    Pellworth::RegisterGameComponents(scene.componentRegistry());
    return Pellworth::ContentFolder::Load(CONVOY_SOURCE_CONTENT_DIR, scene).prefabs;
}

void BM_SolveShippedLevel(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const auto content = ShippedContent();
    const Pellworth::LevelContainer& container = *content->levels.at(static_cast<std::size_t>(index));
    const Pellworth::LevelSolver solver(
        Pellworth::LevelSolver::ctx{.binary = CONVOY_BINARY,
                                    .contentFolder = CONVOY_SOURCE_CONTENT_DIR,
                                    .poolSize = 1,
                                    .footprints = Pellworth::SolverFootprints::Of(*content)});
    int tried = 0;
    for (auto _ : state) {
        const Pellworth::LevelSolution solution = solver.Solve(Pellworth::Level(container), index);
        if (!solution.winnable) {
            state.SkipWithError("the shipped level was not solved");
            break;
        }
        tried = solution.tried;
    }
    state.counters["tried"] = tried;
}
BENCHMARK(BM_SolveShippedLevel)->Arg(29)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
