#include "run/WindowedRun.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/AppLoop.hpp"
#include "engine/platform/BackgroundFileWriter.hpp"
#include "engine/platform/SdlInputSource.hpp"
#include "engine/platform/SoundHaptics.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/PngFile.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/SoundSwitch.hpp"

#include <fmt/format.h>

namespace Pellworth {

WindowedRun::WindowedRun(engine::Scene& scene, const LaunchOptions& options,
                         const std::filesystem::path& settingsFolder)
    : _scene(scene),
      _options(options),
      _settingsFile(PlayerSettings::FileIn(settingsFolder)),
      _settings(PlayerSettings::Load(_settingsFile)),
      _writer(std::make_unique<engine::BackgroundFileWriter>()) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowSize ? options.windowSize->width : _settings.windowWidth;
    windowOptions.height = options.windowSize ? options.windowSize->height : _settings.windowHeight;
    windowOptions.fullscreen = options.fullscreen.value_or(_settings.fullscreen);
    _window = engine::Window::Open(windowOptions);
    // The window shows the sky at once instead of whatever the desktop left there; the shaders are
    // compiled next, before the content loads, so that the first frame only draws.
    engine::Renderer::ClearToSky(_window->pixelWidth(), _window->pixelHeight());
    _window->Swap();
    _renderer = std::make_unique<engine::Renderer>();

    _input = std::make_shared<engine::SdlInputSource>();
    if (!options.script) {
        _scene.input().SetSource(_input);
    }
    // Every pulse still reaches whatever recorded it before (the trace), and sounds as well.
    _sound = std::make_shared<engine::SoundHaptics>(_scene.services().haptics, options.muted || _settings.muted);
    _scene.services().haptics = _sound;
    engine::CameraRig::SetReducedMotion(_scene, _settings.reducedMotion);

    engine::AppLoop::Options loopOptions;
    // A screenshot run must not stall because some other window took the focus.
    loopOptions.pauseOnFocusLoss = _settings.pauseOnFocusLoss && !options.screenshot;
    engine::AppLoop::Hooks hooks;
    hooks.fullscreenChanged = [this](bool fullscreen) {
        _settings.fullscreen = fullscreen;
        Save();
    };
    // The key and the on-screen toggle flip the same switch; only the switch touches the sound.
    engine::SoundSwitch& soundSwitch = engine::SoundSwitch::Of(_scene);
    soundSwitch.SetMuted(_sound->muted());
    soundSwitch.SetListener([this](bool muted) {
        _sound->SetMuted(muted);
        _settings.muted = muted;
        engine::Log::Info(muted ? "Sound off." : "Sound on.");
        Save();
    });
    hooks.muteToggled = [this] { engine::SoundSwitch::Of(_scene).Toggle(); };
    hooks.windowResized = [this](int width, int height) {
        if (width >= PlayerSettings::kSmallestSide && height >= PlayerSettings::kSmallestSide) {
            _settings.windowWidth = width;
            _settings.windowHeight = height;
            Save();
        }
    };
    _loop = std::make_unique<engine::AppLoop>(_scene, *_window, *_renderer, _input, loopOptions, std::move(hooks));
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
    engine::SoundSwitch::Of(_scene).SetListener(nullptr);
    _alive.reset();
    _loop.reset();
    _writer->Flush();
    for (const std::string& failure : _writer->TakeFailures()) {
        engine::Log::Warning(fmt::format("The player settings were not saved: {}.", failure));
    }
}

void WindowedRun::Save() {
    for (const std::string& failure : _writer->TakeFailures()) {
        engine::Log::Warning(fmt::format("The player settings were not saved: {}.", failure));
    }
    _writer->Write(_settingsFile, _settings.ToJson());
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
