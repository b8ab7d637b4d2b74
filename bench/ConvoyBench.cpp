// Time per frame of a whole level while a convoy of 10, 100 or 1,000 cars drives its route: the
// drawing ground, every car's step, the gates and the finish, exactly as a headless run plays.
#include "app/ContentFolder.hpp"
#include "app/EnterPoint.hpp"
#include "app/GameComponents.hpp"
#include "app/GameContent.hpp"
#include "app/Root.hpp"
#include "app/RootEntity.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "run/HeadlessScript.hpp"
#include "run/ScriptDriver.hpp"
#include "vehicles/CarObject.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Pellworth::GameState;

// A copy of the shipped content whose first level starts one car and adds the rest at a gate just
// ahead of the home, so that the whole convoy is on the road at once.
class BenchContent {
public:
    explicit BenchContent(int cars) {
        _folder =
            fs::temp_directory_path() / ("convoy-bench-" + std::to_string(::getpid()) + "-" + std::to_string(cars));
        fs::remove_all(_folder);
        fs::copy(CONVOY_SOURCE_CONTENT_DIR, _folder, fs::copy_options::recursive);
        const fs::path levelFile = _folder / "levels" / "level01.json";
        engine::JsonDocument level = engine::Json::Parse(ReadAll(levelFile));
        level["startCarCount"] = 1;
        level["needCarCount"] = cars;
        level["homePosition"] = {0, 0, -8};
        level["finishPosition"] = {0, 0, 58};
        level["countChangers"] = engine::JsonDocument::array(
            {{{"position", {0, 0, -2}}, {"rotation", {0, 0, 0, 1}}, {"type", "plus"}, {"value", cars - 1}}});
        level["obstacles"] = engine::JsonDocument::array();
        level["coinObjects"] = engine::JsonDocument::array();
        std::ofstream(levelFile) << engine::Json::ToText(level);
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;
    ~BenchContent() { fs::remove_all(_folder); }

    const fs::path& folder() const { return _folder; }

private:
    static std::string ReadAll(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path _folder;
};

std::optional<engine::Vector3> LeaderPosition(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.rootObjects()) {
        if (auto* leader = root->GetComponentInChildren<Sketchway::CarObject>()) {
            return leader->transform().position();
        }
    }
    return std::nullopt;
}

void BM_ConvoyFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const BenchContent content(cars);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    engine::Scene scene;
    Pellworth::RegisterGameComponents(scene.componentRegistry());
    auto input = std::make_shared<engine::ScriptInputSource>();
    scene.input().SetSource(input);
    const Pellworth::GameContent loaded = Pellworth::ContentFolder::Load(content.folder(), scene);
    scene.sceneManager().SetBuildList(loaded.scenes);
    scene.sceneManager().LoadScene(0);

    Pellworth::RootEntity* root = nullptr;
    const auto gameState = [&scene, &root] {
        if (!root) {
            for (engine::GameObject* object : scene.rootObjects()) {
                if (auto* enterPoint = object->GetComponent<Pellworth::EnterPoint>();
                    enterPoint && enterPoint->root()) {
                    root = enterPoint->root()->rootEntity().get();
                }
            }
        }
        return root ? root->gameStateProperty()->Value() : GameState::NONE;
    };
    // Start, draw down the field, and drive until the whole convoy is through the gate.
    Pellworth::ScriptDriver driver(
        scene, input, Pellworth::ScriptDriver::Hooks{gameState, [&scene] { return LeaderPosition(scene); }, {}});
    driver.Run(Pellworth::HeadlessScript::Parse(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[0, 0], [0, 60]], "step": 2}}, {"wait": 30}]})",
                                                "bench"));

    for (auto _ : state) {
        scene.Tick();
    }
    state.counters["cars"] = cars;
    state.SetLabel(std::string("state ") + std::string(Pellworth::GameStateName(gameState())));
}

BENCHMARK(BM_ConvoyFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
