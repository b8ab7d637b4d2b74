// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/platform/AppLoop.hpp"
#include "model/PlayerSettingsStore.hpp"
#include "run/LaunchOptions.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Renderer;
class Scene;
class SdlInputSource;
class SoundHaptics;
class Window;
}  // namespace engine

namespace Pellworth {

// The game in its window: opens it as the launch options and the player's settings say, draws
// every frame of the scene, plays each haptic pulse as a sound, feeds the mouse and touches to
// the scene (unless a script does), follows the player's settings as they change (sound and its
// volume, full screen, the pause in the background) and tells the settings what the player changes
// in the window itself (full screen, its size).
class WindowedRun final {
public:
    // Throws engine::WindowError when no window can be opened.
    // The settings outlive the run; they are attached to the scene already.
    WindowedRun(engine::Scene& scene, const LaunchOptions& options, PlayerSettingsStore& settings);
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

private:
    void Follow(const PlayerSettings& settings);

    engine::Scene& _scene;
    LaunchOptions _options;
    PlayerSettingsStore& _settings;
    PlayerSettings _followed;  // as last followed, to tell what a change changed
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::Renderer> _renderer;
    std::shared_ptr<engine::SdlInputSource> _input;
    std::shared_ptr<engine::SoundHaptics> _sound;
    std::unique_ptr<engine::AppLoop> _loop;
    std::vector<engine::Subscription> _subscriptions;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // guards the frame step it adds
};

}  // namespace Pellworth
