#include "app/GameApp.hpp"

#include "app/ContentFolder.hpp"
#include "app/GameComponents.hpp"
#include "app/GameSettings.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/PreferenceStore.hpp"

#include <iostream>

namespace Pellworth {

namespace {

int Refuse(const std::string& message) {
    std::cerr << "convoy: " << message << '\n';
    return GameApp::kExitBadInput;
}

}  // namespace

GameApp::GameApp(LaunchOptions options, GetEnv getEnv) : _options(std::move(options)), _getEnv(std::move(getEnv)) {}

int GameApp::Run() {
    engine::Paths paths;
    try {
        paths = _options.dataFolder ? engine::Paths::InDirectory(*_options.dataFolder)
                                    : engine::Paths::FromEnvironment(_getEnv);
        paths.CreateAll();
    } catch (const engine::PathsError& error) {
        return Refuse(error.what());
    }
    engine::Log::OpenFile(paths.LogFile());
    const GameSettings settings = GameSettings::Load(paths.SettingsFile(), _getEnv);

    int exitCode = kExitSuccess;
    {
        engine::Scene scene;
        RegisterGameComponents(scene.componentRegistry());
        try {
            scene.services().preferences = engine::PreferenceStore::Open(paths.PreferencesFile());
        } catch (const engine::PreferenceStoreError& error) {
            return Refuse(error.what());
        }
        scene.services().attributionKey = settings.attributionKey;

        try {
            const GameContent content = ContentFolder::Load(_options.contentFolder, scene);
            scene.sceneManager().SetBuildList(content.scenes);
            scene.sceneManager().LoadScene(0);
        } catch (const engine::ContentError& error) {
            return Refuse(error.what());
        }

        for (int frame = 0; frame < _options.frames; ++frame) {
            scene.Tick();
        }
        // Leaving the scope destroys the main scene: its EnterPoint disposes the whole game
        // before the saved data is closed.
    }
    engine::Log::CloseFile();
    return exitCode;
}

}  // namespace Pellworth
