// Draw calls and frame time for a convoy of a thousand cars. The draw count stays flat because
// cars of one mesh and one material are drawn as one instanced draw. Needs a display (Xvfb will
// do) for the GL part:  xvfb-run -a ./RenderBench

#include "engine/platform/Window.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Transform.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const engine::Material kPaints[] = {{{0.9f, 0.2f, 0.15f, 1.0f}, {0.0f, 0.0f, 0.0f}},
                                    {{0.95f, 0.75f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}}};

// A level-like scene: a camera behind the convoy, the road, and `cars` cars in two colours.
void BuildConvoy(engine::Scene& scene, int cars) {
    engine::GameObject& eye = scene.CreateGameObject("Camera");
    eye.transform().SetPositionAndRotation({0.0f, 30.0f, -30.0f}, engine::Euler(40.0f, 0.0f, 0.0f));
    eye.AddComponent<engine::Camera>();
    engine::GameObject& road = scene.CreateGameObject("Ground");
    road.transform().SetPosition({0.0f, -0.5f, 100.0f});
    road.transform().SetLocalScale({60.0f, 1.0f, 260.0f});
    auto& surface = road.AddComponent<engine::MeshRenderer>();
    surface.SetMesh(engine::ProceduralMeshes::Find("box"));
    surface.SetMaterial({{0.62f, 0.56f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f}});
    for (int i = 0; i < cars; ++i) {
        engine::GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetPosition({static_cast<float>(i % 20 - 10) * 2.5f, 0.0f, static_cast<float>(i / 20) * 4.0f});
        engine::GameObject& skin = scene.CreateGameObject("Skin", &car.transform());
        skin.transform().SetLocalPosition({0.0f, 0.685f, 0.0f});
        skin.transform().SetLocalScale({1.41f, 1.37f, 2.64f});
        auto& mesh = skin.AddComponent<engine::MeshRenderer>();
        mesh.SetMesh(engine::ProceduralMeshes::Find("car"));
        mesh.SetMaterial(kPaints[i % 2]);
    }
    scene.Tick();
}

// Gathering the frame's batches on the CPU, without GL.
void BM_CollectFrame(benchmark::State& state) {
    engine::Scene scene;
    BuildConvoy(scene, static_cast<int>(state.range(0)));
    engine::RenderList list;
    for (auto _ : state) {
        list.Collect(scene, 0.0f);
        benchmark::DoNotOptimize(list.instanceCount());
    }
    state.counters["batches"] = static_cast<double>(list.batches().size());
    state.counters["instances"] = static_cast<double>(list.instanceCount());
}
BENCHMARK(BM_CollectFrame)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole frame on the GPU, finished (glReadPixels waits for it), with its draw calls.
void BM_RenderFrame(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    try {
        engine::WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.hidden = true;
        options.vsync = false;
        window = engine::Window::Open(options);
    } catch (const engine::WindowError& error) {
        state.SkipWithError(error.what());
        return;
    }
    engine::Renderer renderer;
    engine::Scene scene;
    engine::Screen::SetResolution(window->pixelWidth(), window->pixelHeight());
    BuildConvoy(scene, static_cast<int>(state.range(0)));
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        renderer.Render(scene, window->pixelWidth(), window->pixelHeight());
        benchmark::DoNotOptimize(renderer.ReadPixels(width, height));
    }
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
    state.counters["instances"] = static_cast<double>(renderer.lastFrame().instances);
}
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
