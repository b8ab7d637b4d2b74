#pragma once

#include "app/PlayerSettings.hpp"
#include "engine/platform/AppLoop.hpp"
#include "run/LaunchOptions.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class BackgroundFileWriter;
class Renderer;
class Scene;
class SdlInputSource;
class SoundHaptics;
class Window;
}  // namespace engine

namespace Pellworth {

// The game in its window: opens it as the launch options and the player's settings say, draws
// every frame of the scene, plays each haptic pulse as a sound, feeds the mouse and touches to
// the scene (unless a script does), and keeps what the player changes (sound, full screen, window
// size) in the player settings, written off the frame's thread.
class WindowedRun final {
public:
    // Throws engine::WindowError when no window can be opened.
    WindowedRun(engine::Scene& scene, const LaunchOptions& options, const std::filesystem::path& settingsFolder);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Runs frames until the player quits, or as many as --frames (or --screenshot) asks for.
    void Run();
    // One pass of the window's loop, for a host that paces the frames itself (a browser).
    engine::AppLoop::Pass RunPass(std::int64_t measuredMicroseconds);
    // Between scripted frames: keeps the window answering and tells whether the player quit.
    bool KeepWindowAlive();

    // Writes the last frame where --screenshot asked; the reason when that failed.
    std::optional<std::string> WriteScreenshot() const;

    const PlayerSettings& settings() const noexcept { return _settings; }

private:
    void Save();

    engine::Scene& _scene;
    LaunchOptions _options;
    std::filesystem::path _settingsFile;
    PlayerSettings _settings;
    std::unique_ptr<engine::BackgroundFileWriter> _writer;
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::Renderer> _renderer;
    std::shared_ptr<engine::SdlInputSource> _input;
    std::shared_ptr<engine::SoundHaptics> _sound;
    std::unique_ptr<engine::AppLoop> _loop;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // guards the frame step it adds
};

}  // namespace Pellworth
