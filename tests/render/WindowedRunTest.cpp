// SPDX-License-Identifier: MIT
// What the player changes in the window is kept for the next time, and only that.

#include "../engine/platform/TempFolder.hpp"
#include "engine/platform/SoundHaptics.hpp"
#include "engine/platform/Window.hpp"
#include "engine/scene/Scene.hpp"
#include "model/PlayerSettings.hpp"
#include "model/PlayerSettingsStore.hpp"
#include "run/LaunchOptions.hpp"
#include "run/WindowedRun.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The window system telling the window's new size, as it does around every switch.
void PushSize(unsigned int window, int width, int height) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = window;
    event.window.data1 = width;
    event.window.data2 = height;
    SDL_PushEvent(&event);
}

// A scene with the player's settings attached, as the game starts one.
struct SettingsScene {
    explicit SettingsScene(const std::filesystem::path& folder, bool mutedForThisRun = false) : settings(folder) {
        settings.Attach(scene, mutedForThisRun);
    }
    ~SettingsScene() { settings.Detach(); }
    PlayerSettingsStore settings;
    engine::Scene scene;
};

LaunchOptions TwoFrames() {
    LaunchOptions options;
    options.headless = false;
    options.frames = 2;
    options.framesGiven = true;
    options.windowSize = LaunchOptions::Size{270, 480};
    return options;
}

TEST(WindowedRun, TheSoundAndTheScreenModeThePlayerPicksAreKept) {
    const TempFolder folder;
    {
        SettingsScene game(folder.path());
        WindowedRun run(game.scene, TwoFrames(), game.settings);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        PushKey(SDLK_m);
        PushKey(SDLK_F11);
        run.Run();
    }  // written in the background, and on disk once the run is over
    const PlayerSettings saved = PlayerSettings::Load(PlayerSettings::FileIn(folder.path()));
    EXPECT_TRUE(saved.muted);
    EXPECT_TRUE(saved.fullscreen);
    EXPECT_TRUE(saved.pauseOnFocusLoss);
}

TEST(WindowedRun, CommandLineChoicesAreForThisRunOnly) {
    const TempFolder folder;
    LaunchOptions options = TwoFrames();
    options.muted = true;
    options.fullscreen = false;
    {
        SettingsScene game(folder.path(), options.muted);
        WindowedRun run(game.scene, options, game.settings);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        run.Run();
    }
    EXPECT_FALSE(std::filesystem::exists(PlayerSettings::FileIn(folder.path())));
}

TEST(WindowedRun, AScreenshotIsTheLastFrameAsAPicture) {
    const TempFolder folder;
    LaunchOptions options = TwoFrames();
    options.screenshot = folder / "frame.png";
    SettingsScene game(folder.path());
    WindowedRun run(game.scene, options, game.settings);
    EXPECT_EQ(run.WriteScreenshot(),
              std::optional<std::string>("there is no picture to write to " + options.screenshot->string()))
        << "nothing drawn yet";
    run.Run();
    EXPECT_EQ(run.WriteScreenshot(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_regular_file(*options.screenshot));
}

}  // namespace
}  // namespace Pellworth

namespace Pellworth {
namespace {

// The full screen is kept as its flag; the window's size only from the window, so that the game
// never reopens as a window as large as the screen.
TEST(WindowedRun, TheWindowsSizeIsKeptOnlyFromTheWindowAndFullScreenAsItsFlag) {
    const struct {
        const char* what;
        int switches;
    } cases[] = {{"full screen on", 1}, {"full screen on and off", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        {
            SettingsScene game(folder.path());
            WindowedRun run(game.scene, TwoFrames(), game.settings);
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            // The run's window is the newest one SDL has made (ids count up from 1).
            SDL_Window* window = nullptr;
            for (Uint32 id = 1; id < 4096; ++id) {
                if (SDL_Window* made = SDL_GetWindowFromID(id)) {
                    window = made;
                }
            }
            ASSERT_NE(window, nullptr);
            const unsigned int id = SDL_GetWindowID(window);
            SDL_Rect screen{};
            ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen), 0);
            for (int i = 0; i < c.switches; ++i) {
                PushKey(SDLK_F11);
                PushSize(id, screen.w, screen.h);
            }
            run.Run();
        }
        const PlayerSettings saved = PlayerSettings::Load(PlayerSettings::FileIn(folder.path()));
        EXPECT_EQ(saved.fullscreen, c.switches == 1);
        const std::pair size{saved.windowWidth, saved.windowHeight};
        EXPECT_TRUE(size == std::pair(0, 0) || size == std::pair(270, 480)) << size.first << "x" << size.second;
    }
}

}  // namespace
}  // namespace Pellworth

namespace Pellworth {
namespace {

// The window plays at the volume the settings hold from its start, and follows a change of them
// at once: the volume for the next sound, full screen switched as F11 switches it.
TEST(WindowedRun, TheSettingsReachTheWindowAtOnce) {
    const TempFolder folder;
    PlayerSettings saved;
    saved.volume = 0.5;
    TempFolder::WriteFile(PlayerSettings::FileIn(folder.path()), saved.ToJson());
    {
        SettingsScene game(folder.path());
        WindowedRun run(game.scene, TwoFrames(), game.settings);
        const auto* sound = dynamic_cast<const engine::SoundHaptics*>(game.scene.services().haptics.get());
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->volume(), 0.5f);
        game.settings.Change([](PlayerSettings& s) {
            s.volume = 0.2;
            s.fullscreen = true;
        });
        EXPECT_EQ(sound->volume(), 0.2f);
        SDL_Window* window = nullptr;  // the newest one SDL has made
        for (Uint32 id = 1; id < 4096; ++id) {
            if (SDL_Window* made = SDL_GetWindowFromID(id)) {
                window = made;
            }
        }
        ASSERT_NE(window, nullptr);
        EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u) << "switched at once";
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        run.Run();
    }
    const PlayerSettings kept = PlayerSettings::Load(PlayerSettings::FileIn(folder.path()));
    EXPECT_EQ(kept.volume, 0.2);
    EXPECT_TRUE(kept.fullscreen);
}

}  // namespace
}  // namespace Pellworth
