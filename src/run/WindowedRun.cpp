// SPDX-License-Identifier: MIT
#include "run/WindowedRun.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/AppLoop.hpp"
#include "engine/platform/SdlInputSource.hpp"
#include "engine/platform/SoundHaptics.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/PngFile.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/SoundSwitch.hpp"

#include <fmt/format.h>

#include <utility>

namespace Pellworth {

WindowedRun::WindowedRun(engine::Scene& scene, const LaunchOptions& options, PlayerSettingsStore& settings)
    : _scene(scene), _options(options), _settings(settings), _followed(settings.settings()) {
    const PlayerSettings& saved = _settings.settings();
    engine::WindowOptions windowOptions;
    // --size is the player's own choice for this run and taken as typed; the window they left last
    // time is kept while the screen holds it; with neither the window is as large as the screen holds.
    if (options.windowSize) {
        windowOptions.width = options.windowSize->width;
        windowOptions.height = options.windowSize->height;
        windowOptions.sizing = engine::WindowSizing::AsAsked;
    } else if (saved.HasWindowSize()) {
        windowOptions.width = saved.windowWidth;
        windowOptions.height = saved.windowHeight;
        windowOptions.sizing = engine::WindowSizing::KeepIfItFits;
    } else {
        windowOptions.width = PlayerSettings::kDefaultWidth;
        windowOptions.height = PlayerSettings::kDefaultHeight;
        windowOptions.sizing = engine::WindowSizing::FitScreen;
    }
    windowOptions.fullscreen = options.fullscreen.value_or(saved.fullscreen);
    _window = engine::Window::Open(windowOptions);
    // The window shows the sky at once instead of whatever the desktop left there; the shaders are
    // compiled next, before the content loads, so that the first frame only draws.
    engine::Renderer::ClearToSky(_window->pixelWidth(), _window->pixelHeight());
    _window->Swap();
    // A screenshot is read after the last frame was swapped, so the renderer keeps a copy of it.
    engine::RendererOptions rendererOptions;
    rendererOptions.keepFrame = options.screenshot.has_value();
    _renderer = std::make_unique<engine::Renderer>(rendererOptions);

    _input = std::make_shared<engine::SdlInputSource>();
    if (!options.script) {
        _scene.input().SetSource(_input);
    }
    // Every pulse still reaches whatever recorded it before (the trace), and sounds as well. The
    // key and the on-screen toggles flip the scene's switch; the sound follows the switch.
    engine::SoundSwitch& soundSwitch = engine::SoundSwitch::Of(_scene);
    _sound = std::make_shared<engine::SoundHaptics>(_scene.services().haptics, soundSwitch.muted());
    _sound->SetVolume(static_cast<float>(saved.volume));
    _scene.services().haptics = _sound;
    _subscriptions.push_back(
        soundSwitch.mutedChanged().Subscribe([this](const bool& muted) { _sound->SetMuted(muted); }));

    engine::AppLoop::Options loopOptions;
    // A screenshot run must not stall because some other window took the focus.
    loopOptions.pauseOnFocusLoss = saved.pauseOnFocusLoss && !options.screenshot;
    engine::AppLoop::Hooks hooks;
    hooks.fullscreenChanged = [this](bool fullscreen) {
        _settings.Change([fullscreen](PlayerSettings& kept) { kept.fullscreen = fullscreen; });
    };
    hooks.muteToggled = [this] { engine::SoundSwitch::Of(_scene).Toggle(); };
    hooks.windowResized = [this](int width, int height) {
        if (width >= PlayerSettings::kSmallestSide && height >= PlayerSettings::kSmallestSide) {
            _settings.Change([width, height](PlayerSettings& kept) {
                kept.windowWidth = width;
                kept.windowHeight = height;
            });
        }
    };
    _loop = std::make_unique<engine::AppLoop>(_scene, *_window, *_renderer, _input, loopOptions, std::move(hooks));
    _subscriptions.push_back(_settings.changed().Subscribe([this](const PlayerSettings& now) { Follow(now); }));
    if (options.script) {
        // A script drives the frames itself; between them the window still answers its system.
        std::weak_ptr<bool> alive = _alive;
        _scene.AddFrameStep(engine::FramePhase::Render, [this, alive] {
            if (alive.lock()) {
                _loop->PumpEvents(false);
            }
        });
    }
}

WindowedRun::~WindowedRun() {
    _subscriptions.clear();
    _alive.reset();
    _loop.reset();
}

void WindowedRun::Follow(const PlayerSettings& settings) {
    // Only what changed: a run told on its command line to open as a window stays one while the
    // volume moves.
    const PlayerSettings before = std::exchange(_followed, settings);
    _sound->SetVolume(static_cast<float>(settings.volume));
    if (settings.pauseOnFocusLoss != before.pauseOnFocusLoss) {
        _loop->SetPauseOnFocusLoss(settings.pauseOnFocusLoss && !_options.screenshot);
    }
    if (settings.fullscreen != before.fullscreen) {
        // Switched as F11 does; the loop tells the settings back, which then match.
        _loop->SetFullscreen(settings.fullscreen);
    }
}

void WindowedRun::Run() {
    int frames = 0;  // until the player quits
    if (_options.framesGiven) {
        frames = _options.frames;
        if (frames == 0) {
            return;
        }
    } else if (_options.screenshot) {
        frames = 1;
    }
    _loop->Run(frames);
}

engine::AppLoop::Pass WindowedRun::RunPass(const std::int64_t measuredMicroseconds) {
    return _loop->RunPass(measuredMicroseconds);
}

bool WindowedRun::KeepWindowAlive() { return _loop->PumpEvents(false); }

std::optional<std::string> WindowedRun::WriteScreenshot() const {
    if (!_options.screenshot) {
        return std::nullopt;
    }
    engine::PngFile png;
    png.rgba = _renderer->ReadPixels(png.width, png.height);
    try {
        png.Write(*_options.screenshot);
    } catch (const engine::PngError& error) {
        return error.what();
    }
    engine::Log::Info(fmt::format("Screenshot {} ({}x{}).", _options.screenshot->string(), png.width, png.height));
    return std::nullopt;
}

}  // namespace Pellworth
