// SPDX-License-Identifier: MIT
// A steady frame asks GL for nothing back. In a browser every glGet*, glGetError or glReadPixels
// waits for the GPU process to answer, so one of them a frame costs more than the frame itself.

#include "engine/platform/Window.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Screen.hpp"
#include "support/MainScene.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// Calls that reached the driver's getters, counted below our GL layer: ImGui or SDL calling GL on
// their own would show here even where engine::Gl never sees them.
int driverReads = 0;

// Swaps one of libepoxy's function pointers for a counting one while it lives.
template <auto* Slot, class Function>
struct CountingHook;

template <auto* Slot, class Result, class... Arguments>
struct CountingHook<Slot, Result (*)(Arguments...)> {
    static inline Result (*real)(Arguments...) = nullptr;

    static Result Call(Arguments... arguments) {
        ++driverReads;
        return real(arguments...);
    }

    // The pointer must already hold the driver's function: a first call through epoxy resolves it
    // and would overwrite this hook.
    CountingHook() { real = std::exchange(*Slot, &Call); }
    ~CountingHook() { *Slot = real; }
    CountingHook(const CountingHook&) = delete;
    CountingHook& operator=(const CountingHook&) = delete;
};

template <auto* Slot>
using Hook = CountingHook<Slot, std::remove_reference_t<decltype(*Slot)>>;

// Every getter a renderer or a user interface library reaches for to save and restore state.
struct DriverReadHooks {
    // Calls each getter once, so every pointer below holds the driver's function.
    static bool Resolve() {
        GLint value[4] = {};
        GLfloat number[4] = {};
        GLboolean flag[4] = {};
        glGetIntegerv(GL_VIEWPORT, value);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, number);
        glGetBooleanv(GL_DEPTH_WRITEMASK, flag);
        glIsEnabled(GL_BLEND);
        glGetString(GL_VERSION);
        glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glGetError();
        return true;
    }

    bool resolved = Resolve();
    Hook<&epoxy_glGetIntegerv> integers;
    Hook<&epoxy_glGetFloatv> floats;
    Hook<&epoxy_glGetBooleanv> booleans;
    Hook<&epoxy_glIsEnabled> enabled;
    Hook<&epoxy_glGetString> strings;
    Hook<&epoxy_glGetError> errors;
    Hook<&epoxy_glReadPixels> pixels;
    Hook<&epoxy_glCheckFramebufferStatus> framebufferStatus;
};

class FrameStateReads : public ::testing::TestWithParam<std::pair<int, int>> {};

// The start screen of level 1 as a player opens it: the road, the cars, the heads-up display, the
// buttons and their texts, drawn again and again at one size.
TEST_P(FrameStateReads, NoFrameAfterTheFirstAsksGlForAnything) {
    const auto [width, height] = GetParam();
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    const auto window = engine::Window::Open(options);
    Pellworth::test::MainScene game;
    game.Boot();
    engine::Renderer renderer;
    engine::Screen::SetResolution(width, height);
    renderer.Render(game.scene(), width, height);
    ASSERT_GT(renderer.lastFrame().uiDrawCalls, 0) << "the heads-up display went through the overlay";

    const DriverReadHooks hooks;
    driverReads = 0;
    const std::uint64_t engineReads = engine::Gl::StateReads();
    for (int frame = 0; frame < 5; ++frame) {
        game.scene().Tick();
        renderer.Render(game.scene(), width, height);
    }
    EXPECT_EQ(engine::Gl::StateReads() - engineReads, 0u) << "reads made through engine::Gl";
    EXPECT_EQ(driverReads, 0) << "reads that reached the driver";
    EXPECT_GT(renderer.lastFrame().uiDrawCalls, 0);
}

// A new size makes new targets: that frame may check them once, the next ones ask nothing again.
TEST(FrameStateReadsOnResize, TheFramesAfterANewSizeAskNothingEither) {
    engine::WindowOptions options;
    options.width = 270;
    options.height = 480;
    options.hidden = true;
    const auto window = engine::Window::Open(options);
    Pellworth::test::MainScene game;
    game.Boot();
    engine::Renderer renderer;
    renderer.Render(game.scene(), 270, 480);
    renderer.Render(game.scene(), 480, 270);
    const DriverReadHooks hooks;
    driverReads = 0;
    const std::uint64_t engineReads = engine::Gl::StateReads();
    renderer.Render(game.scene(), 480, 270);
    renderer.Render(game.scene(), 480, 270);
    EXPECT_EQ(engine::Gl::StateReads() - engineReads, 0u);
    EXPECT_EQ(driverReads, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameStateReads, ::testing::Values(std::pair{540, 960}, std::pair{960, 540}),
                         [](const auto& shape) { return std::string(shape.index == 0 ? "Portrait" : "Landscape"); });

}  // namespace
