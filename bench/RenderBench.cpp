// SPDX-License-Identifier: MIT
// Draw calls and frame time for a convoy of a thousand cars, and a shipped level's frame against
// a bare window that only clears and resolves the same multisampled target. The draw count stays
// flat because cars of one mesh and one material are drawn as one instanced draw. Needs a display
// (Xvfb will do) for the GL part:  xvfb-run -a taskset -c 2 ./RenderBench

#include "app/ContentFolder.hpp"
#include "run/GameComponents.hpp"
#include "app/GameContent.hpp"
#include "art/GameArt.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ProceduralMeshes.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Transform.hpp"
#include "run/HeadlessScript.hpp"
#include "run/ScriptDriver.hpp"
#include "vehicles/CarObject.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

const engine::Material kPaints[] = {{{0.9f, 0.2f, 0.15f, 1.0f}, {0.0f, 0.0f, 0.0f}},
                                    {{0.95f, 0.75f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}}};

// A level-like scene: a camera behind the convoy, the road, and `cars` cars in two colours.
void BuildConvoy(engine::Scene& scene, int cars) {
    Pellworth::RegisterGameArt();  // the car shape, as the game has it before it reads content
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

std::unique_ptr<engine::Window> OpenHiddenWindow(benchmark::State& state, int width, int height) {
    try {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.vsync = false;
        return engine::Window::Open(options);
    } catch (const engine::WindowError& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

// The least a frame can cost: clear the game's multisampled target and resolve it to the window.
class BareFrame {
public:
    BareFrame(int width, int height) : _width(width), _height(height) {
        const int samples = std::clamp(engine::RendererOptions{}.msaaSamples, 1, std::max(1, engine::Gl::MaxSamples()));
        engine::Gl::RenderbufferStorage(_color, engine::GlPixelFormat::Rgba8, samples, width, height);
        engine::Gl::RenderbufferStorage(_depth, engine::GlPixelFormat::Depth24, samples, width, height);
        engine::Gl::BindFramebuffer(engine::GlFramebufferTarget::ReadAndDraw, _target);
        engine::Gl::AttachRenderbuffer(engine::GlAttachment::Color, _color);
        engine::Gl::AttachRenderbuffer(engine::GlAttachment::Depth, _depth);
        engine::Gl::BindDefaultFramebuffer(engine::GlFramebufferTarget::ReadAndDraw);
    }

    void Draw() const {
        engine::Gl::BindFramebuffer(engine::GlFramebufferTarget::ReadAndDraw, _target);
        engine::Gl::Viewport(0, 0, _width, _height);
        engine::Gl::DepthMask(true);
        engine::Gl::ClearColor(0.431f, 0.776f, 0.961f, 1.0f);
        engine::Gl::Clear(engine::GlClearTarget::ColorAndDepth);
        engine::Gl::BindDefaultFramebuffer(engine::GlFramebufferTarget::Draw);
        engine::Gl::BlitColor(_width, _height);
        engine::Gl::BindDefaultFramebuffer(engine::GlFramebufferTarget::ReadAndDraw);
    }

private:
    int _width;
    int _height;
    engine::GlRenderbuffer _color;
    engine::GlRenderbuffer _depth;
    engine::GlFramebuffer _target;
};

// Reading one pixel of the window waits until the GL has finished everything asked of it.
void FinishFrame() {
    std::array<std::uint8_t, 4> pixel{};
    engine::Gl::ReadPixels(1, 1, pixel);
    benchmark::DoNotOptimize(pixel);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The first shipped level as a player sees it: the start screen over the road, then the convoy
// driving a stroke down the field, drawn each frame against a bare frame of the same size.
void BM_LevelFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const auto window = OpenHiddenWindow(state, width, height);
    if (!window) {
        return;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Scene scene;
    engine::Screen::SetResolution(window->pixelWidth(), window->pixelHeight());
    const auto input = std::make_shared<engine::ScriptInputSource>();
    Pellworth::RegisterGameComponents(scene.componentRegistry());
    scene.input().SetSource(input);
    const Pellworth::GameContent content = Pellworth::ContentFolder::Load(CONVOY_SOURCE_CONTENT_DIR, scene);
    scene.sceneManager().SetBuildList(content.scenes);
    scene.sceneManager().LoadScene(0);
    const auto leader = [&scene]() -> std::optional<engine::Vector3> {
        for (engine::GameObject* root : scene.rootObjects()) {
            if (auto* car = root->GetComponentInChildren<Sketchway::CarObject>()) {
                return car->transform().position();
            }
        }
        return std::nullopt;
    };
    Pellworth::ScriptDriver driver(scene, input, Pellworth::ScriptDriver::Hooks{.gameState = {}, .leaderPosition = leader, .groundHeight = {}});
    driver.Run(Pellworth::HeadlessScript::Parse(R"({"steps": [{"wait": 30}, {"tap": true}, {"wait": 10},
        {"stroke": {"from": "leader", "world": [[0, 0], [0, 40]]}}, {"wait": 30}]})",
                                                "bench"));

    engine::Renderer renderer;
    const BareFrame bare(window->pixelWidth(), window->pixelHeight());
    std::vector<double> levelMs;
    std::vector<double> bareMs;
    const auto timed = [](const auto& draw) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        FinishFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int warm = 0; warm < 3; ++warm) {
        renderer.Render(scene, window->pixelWidth(), window->pixelHeight());
        bare.Draw();
        FinishFrame();
    }
    for (auto _ : state) {
        const double level = timed([&] { renderer.Render(scene, window->pixelWidth(), window->pixelHeight()); });
        bareMs.push_back(timed([&] { bare.Draw(); }));
        levelMs.push_back(level);
        state.SetIterationTime(level / 1000.0);
    }
    state.counters["level_ms"] = Median(levelMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(levelMs) / std::max(Median(bareMs), 1e-9);
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
}
BENCHMARK(BM_LevelFrame)
    ->Args({540, 960})
    ->Args({810, 1440})  // the browser benchmark's page (bench/web/web-bench.mjs)
    ->Args({1080, 1920})
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
