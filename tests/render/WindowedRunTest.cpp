// What the player changes in the window is kept for the next time, and only that.

#include "../engine/platform/TempFolder.hpp"
#include "app/PlayerSettings.hpp"
#include "engine/platform/Window.hpp"
#include "engine/scene/Scene.hpp"
#include "run/LaunchOptions.hpp"
#include "run/WindowedRun.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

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
        engine::Scene scene;
        WindowedRun run(scene, TwoFrames(), folder.path());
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
        engine::Scene scene;
        WindowedRun run(scene, options, folder.path());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        run.Run();
    }
    EXPECT_FALSE(std::filesystem::exists(PlayerSettings::FileIn(folder.path())));
}

TEST(WindowedRun, AScreenshotIsTheLastFrameAsAPicture) {
    const TempFolder folder;
    LaunchOptions options = TwoFrames();
    options.screenshot = folder / "frame.png";
    engine::Scene scene;
    WindowedRun run(scene, options, folder.path());
    EXPECT_EQ(run.WriteScreenshot(),
              std::optional<std::string>("there is no picture to write to " + options.screenshot->string()))
        << "nothing drawn yet";
    run.Run();
    EXPECT_EQ(run.WriteScreenshot(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_regular_file(*options.screenshot));
}

}  // namespace
}  // namespace Pellworth
