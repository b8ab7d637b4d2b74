// SPDX-License-Identifier: MIT
#include "run/GameApp.hpp"

#include "app/ContentFolder.hpp"
#include "app/EnterPoint.hpp"
#include "app/GameSettings.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/platform/AppLoop.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "engine/platform/ErrorBox.hpp"
#include "engine/platform/JsonLinesEventAnalytics.hpp"
#include "engine/platform/JsonLinesProgressionAnalytics.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Window.hpp"
#include "engine/scene/Scene.hpp"
#include "model/PlayerSettingsStore.hpp"
#include "run/GameComponents.hpp"
#include "run/HeadlessScript.hpp"
#include "run/LaunchCommandLine.hpp"
#include "run/LevelSolver.hpp"
#include "run/ScriptDriver.hpp"
#include "run/TraceWriter.hpp"
#include "run/TracedEventAnalytics.hpp"
#include "run/TracedPreferenceStore.hpp"
#include "run/TracedProgressionAnalytics.hpp"
#include "run/WindowedRun.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/Ground.hpp"

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace Pellworth {

namespace {

// The game could not be built at its start (its saved data unusable, say): a run without it would
// show no level, so it ends here.
class GameStartError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long quitting waits for another program's lock on the saved preferences.
constexpr std::chrono::milliseconds kQuitSaveWait{3000};

int Refuse(const std::string& message) {
    std::cerr << "convoy: " << message << '\n';
    return GameApp::kExitBadInput;
}

EnterPoint* FindEnterPoint(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.rootObjects()) {
        if (auto* enterPoint = root->GetComponentInChildren<EnterPoint>(true)) {
            return enterPoint;
        }
    }
    return nullptr;
}

std::optional<engine::Vector3> LeaderPosition(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.rootObjects()) {
        if (auto* leader = root->GetComponentInChildren<Sketchway::CarObject>()) {
            return leader->transform().position();
        }
    }
    return std::nullopt;
}

// The top of the level's drawing ground under (x, z), so that scripted fingers touch the ground
// itself and not a point above or below it; 0 while no level is built.
float GroundHeight(const engine::Scene& scene, float x, float z) {
    for (engine::GameObject* root : scene.rootObjects()) {
        auto* ground = root->GetComponentInChildren<Sketchway::Ground>();
        if (!ground) {
            continue;
        }
        auto* collider = ground->gameObject().GetComponentInChildren<engine::BoxCollider>();
        engine::RaycastHit hit;
        if (collider && collider->Raycast(engine::Ray{{x, 1000.0f, z}, {0.0f, -1.0f, 0.0f}}, hit, 2000.0f)) {
            return hit.point.y;
        }
    }
    return 0.0f;
}

}  // namespace

// Everything a started game holds, in the order it is built; Close takes it down in reverse.
struct GameApp::Session {
    std::optional<HeadlessScript> script;
    std::shared_ptr<TraceWriter> trace;
    engine::Paths paths;
    bool logOpen = false;
    // Two games saving into one data folder would each overwrite the other's progress, so the
    // second one stops. Held until the saved data in the scene is closed.
    std::optional<engine::DataFolderLock> dataFolderLock;
    // Outlives the scene, so that saves kept from a locked file get their last chance at quit.
    std::shared_ptr<engine::PreferenceStore> preferences;
    // The player's settings, in a window and headless alike; the settings screen changes them.
    std::shared_ptr<PlayerSettingsStore> playerSettings;
    std::unique_ptr<engine::Scene> scene;
    std::shared_ptr<engine::ScriptInputSource> input;
    std::unique_ptr<WindowedRun> window;
    std::unique_ptr<ScriptDriver> driver;
    EnterPoint* enterPoint = nullptr;
    int headlessFrames = 0;
    int exitCode = kExitSuccess;
    bool ended = false;

    RootEntity* Root() const { return enterPoint->root() ? enterPoint->root()->rootEntity().get() : nullptr; }
};

GameApp::GameApp(LaunchOptions options, GetEnv getEnv, TraceOpener openTrace, ErrorBoxShower showErrorBox)
    : _options(std::move(options)),
      _getEnv(std::move(getEnv)),
      _openTrace(openTrace ? std::move(openTrace) : TraceOpener(&TraceWriter::Open)),
      _showErrorBox(std::move(showErrorBox)) {}

bool GameApp::ShowsRefusalInABox(const LaunchOptions& options, const bool displayThere) {
    return displayThere && !options.headless && !options.solve && !options.script && !options.screenshot &&
           !options.framesGiven;
}

GameApp::~GameApp() {
    if (_session) {
        Close();
    }
}

int GameApp::Run() {
    if (_options.solve) {
        return LevelSolver::Run(_options.contentFolder, _options.solveLevel, _options.writeHints);
    }
    if (const auto refused = Start()) {
        return *refused;
    }
    Session& session = *_session;
    if (session.driver) {
        while (RunPass(0) != Pass::Ended) {
        }
    } else if (session.window) {
        Guarded([&session] {
            session.window->Run();
            return false;
        });
    } else {
        Guarded([&session, this] {
            // The game's own quit (the pause's QUIT) ends a headless run as it ends a window's.
            for (int frame = 0; frame < _options.frames && !session.scene->quitRequested(); ++frame) {
                session.scene->Tick();
            }
            return false;
        });
    }
    return Finish();
}

std::optional<int> GameApp::Start() {
    _session = std::make_unique<Session>();
    Session& session = *_session;
    const auto refuse = [this](const std::string& message) {
        Close();
        return Refuse(message);
    };
    if (!_options.headless) {
        if (const auto missing = engine::Window::MissingDisplay()) {
            return refuse(*missing);
        }
    }
    try {
        if (_options.script) {
            session.script = HeadlessScript::Load(*_options.script);
        }
        if (_options.trace) {
            session.trace = _openTrace(*_options.trace);
        }
    } catch (const std::runtime_error& error) {
        return refuse(error.what());
    }

    try {
        session.paths = _options.dataFolder ? engine::Paths::InDirectory(*_options.dataFolder)
                                            : engine::Paths::FromEnvironment(_getEnv);
        session.paths.CreateAll();
    } catch (const engine::PathsError& error) {
        return refuse(error.what());
    }
    const engine::Paths& paths = session.paths;
    const std::shared_ptr<TraceWriter>& trace = session.trace;
    // Before the log: a folder the game may not write gets its one line, not a warning about the
    // log first.
    try {
        session.dataFolderLock.emplace(paths.data);
    } catch (const engine::DataFolderLockError& error) {
        const int refused = refuse(error.what());
        // Started from the desktop's menu, the second game would otherwise just not appear.
        if (error.heldByAnotherGame() && ShowsRefusalInABox(_options, !engine::Window::MissingDisplay())) {
            if (_showErrorBox) {
                _showErrorBox("Convoy", error.what());
            } else {
                engine::ErrorBox::Show("Convoy", error.what());
            }
        }
        return refused;
    }
    // A window must never wait for the disk; a headless run keeps its log in step for its readers.
    engine::Log::OpenFile(paths.LogFile(), !_options.headless);
    session.logOpen = true;
    engine::Log::Info(LaunchCommandLine::StartLine(_options, paths));
    const GameSettings settings = GameSettings::Load(paths.SettingsFile(), _getEnv);

    session.scene = std::make_unique<engine::Scene>();
    engine::Scene& scene = *session.scene;
    RegisterGameComponents(scene.componentRegistry());
    session.input = std::make_shared<engine::ScriptInputSource>();
    scene.input().SetSource(session.input);
    try {
        session.preferences = engine::PreferenceStore::Open(paths.PreferencesFile());
        std::shared_ptr<engine::IPreferenceStore> store = session.preferences;
        if (trace) {
            store = std::make_shared<TracedPreferenceStore>(std::move(store), trace);
        }
        scene.services().preferences = std::move(store);
    } catch (const engine::PreferenceStoreError& error) {
        return refuse(error.what());
    }
    // A save another program's lock kept back is tried again each frame, never waiting for the lock.
    scene.AddFrameStep(engine::FramePhase::Input, [store = std::weak_ptr(session.preferences)] {
        if (const auto alive = store.lock(); alive && alive->HasKeptWrites()) {
            alive->RetryKeptWrites();
        }
    });
    scene.services().attributionKey = settings.attributionKey;
    std::shared_ptr<engine::IEventAnalytics> analytics =
        std::make_shared<engine::JsonLinesEventAnalytics>(paths.state / engine::JsonLinesEventAnalytics::kFileName);
    std::shared_ptr<engine::IProgressionAnalytics> progression =
        std::make_shared<engine::JsonLinesProgressionAnalytics>(paths.state /
                                                                engine::JsonLinesProgressionAnalytics::kFileName);
    if (trace) {
        analytics = std::make_shared<TracedEventAnalytics>(std::move(analytics), trace);
        progression = std::make_shared<TracedProgressionAnalytics>(std::move(progression), trace);
    }
    scene.services().eventAnalytics = std::move(analytics);
    scene.services().progressionAnalytics = std::move(progression);
    if (trace) {
        auto haptics = std::make_shared<engine::RecordingHaptics>();
        haptics->SetListener([trace](engine::HapticKind kind) { trace->Haptic(kind); });
        scene.services().haptics = std::move(haptics);
    }
    session.playerSettings = std::make_shared<PlayerSettingsStore>(paths.config);
    session.playerSettings->Attach(scene, _options.muted);
    // The window comes before the content, so that the level is laid out for its size.
    if (!_options.headless) {
        try {
            session.window = std::make_unique<WindowedRun>(scene, _options, *session.playerSettings);
        } catch (const engine::WindowError& error) {
            return refuse(error.what());
        }
    }

    try {
        const GameContent content = ContentFolder::Load(_options.contentFolder, scene);
        // A language forced for the run comes first, then the player's choice, then the system's.
        const char* forced = _getEnv("CONVOY_LANG");
        const std::string& chosen = session.playerSettings->settings().language;
        content.strings->SetLanguage((forced && *forced) || chosen.empty() ? Strings::SystemLanguage(_getEnv) : chosen);
        scene.sceneManager().SetBuildList(content.scenes);
        scene.sceneManager().LoadScene(0);
    } catch (const engine::ContentError& error) {
        return refuse(error.what());
    }
    session.enterPoint = FindEnterPoint(scene);
    if (!session.enterPoint) {
        return refuse("the main scene has no EnterPoint to start the game with");
    }
    session.enterPoint->SetRootObserver(trace);
    session.enterPoint->SetPlayerSettings(session.playerSettings);
    scene.AddFrameStep(engine::FramePhase::Render, [startUp = engine::Ref<EnterPoint>(session.enterPoint)] {
        if (const EnterPoint* alive = startUp.get(); alive && alive->startFailure()) {
            throw GameStartError("the game could not start: " + *alive->startFailure());
        }
    });

    if (session.script) {
        session.driver =
            std::make_unique<ScriptDriver>(scene, session.input,
                                           ScriptDriver::Hooks{
                                               [&session] {
                                                   RootEntity* root = session.Root();
                                                   return root ? root->gameStateProperty()->Value() : GameState::NONE;
                                               },
                                               [&scene] { return LeaderPosition(scene); },
                                               [&scene](float x, float z) { return GroundHeight(scene, x, z); },
                                           });
        session.driver->Begin(*session.script);
    }
    return std::nullopt;
}

template <typename Frames>
bool GameApp::Guarded(Frames frames) {
    Session& session = *_session;
    try {
        return frames();
    } catch (const GameStartError& error) {
        std::cerr << "convoy: " << error.what() << '\n';
    } catch (const ScriptError& error) {
        std::cerr << "convoy: " << (_options.script ? _options.script->string() + ": " : "") << error.what() << '\n';
    }
    session.exitCode = kExitBadInput;
    return false;
}

GameApp::Pass GameApp::RunPass(const std::int64_t measuredMicroseconds) {
    Session& session = *_session;
    if (session.ended) {
        return Pass::Ended;
    }
    Pass pass = Pass::Frame;
    const bool goesOn = Guarded([&] {
        if (session.driver) {
            if (session.driver->Step()) {
                return true;
            }
            if (session.driver->outcome() == ScriptDriver::Outcome::TimedOut) {
                std::cerr << "convoy: " << session.driver->failure() << '\n';
                session.exitCode = kExitTimedOut;
            }
            return false;
        }
        if (session.window) {
            switch (session.window->RunPass(measuredMicroseconds)) {
                case engine::AppLoop::Pass::Quit:
                    return false;
                case engine::AppLoop::Pass::Paused:
                    pass = Pass::Waiting;
                    return true;
                case engine::AppLoop::Pass::Frame:
                    return true;
            }
        }
        if (session.headlessFrames >= _options.frames || session.scene->quitRequested()) {
            return false;
        }
        session.scene->Tick();
        ++session.headlessFrames;
        return true;
    });
    if (!goesOn) {
        session.ended = true;
        return Pass::Ended;
    }
    return pass;
}

int GameApp::Finish() {
    Session& session = *_session;
    if (session.window) {
        if (const auto failure = session.window->WriteScreenshot()) {
            std::cerr << "convoy: " << *failure << '\n';
            session.exitCode = kExitBadInput;
        }
    }
    if (session.trace) {
        if (RootEntity* root = session.Root()) {
            session.trace->End(root->gameStateProperty()->Value(), root->levelIndex()->Value(),
                               root->carsCountProperty()->Value(), root->coins()->Value());
        } else {
            session.trace->End(GameState::NONE, 0, 0, 0);
        }
        // Lost lines would make a run that checks its trace pass on nothing.
        if (session.trace->failure() && session.exitCode == kExitSuccess) {
            std::cerr << "convoy: " << *session.trace->failure() << '\n';
            session.exitCode = kExitBadInput;
        }
    }
    const int exitCode = session.exitCode;
    Close();
    return exitCode;
}

void GameApp::Close() {
    Session& session = *_session;
    session.driver.reset();
    session.window.reset();
    // The main scene's EnterPoint disposes the whole game before the saved data is closed.
    session.enterPoint = nullptr;
    session.input.reset();
    if (session.playerSettings) {
        session.playerSettings->Detach();
    }
    session.scene.reset();
    // Every change the player made is on disk before the game ends.
    session.playerSettings.reset();
    if (session.preferences) {
        // Quitting waits a little for a lock another program holds, rather than losing the save.
        try {
            session.preferences->SaveKeptWrites(kQuitSaveWait);
        } catch (const engine::PreferenceStoreError& error) {
            engine::Log::Warning(error.what());
        }
        session.preferences.reset();
    }
    if (session.logOpen) {
        engine::Log::CloseFile();
    }
    session.dataFolderLock.reset();
    _session.reset();
}

}  // namespace Pellworth
