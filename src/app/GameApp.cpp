/*
 * Carries one launch from its options to an exit code. Solving goes to LevelSolver and returns
 * early; otherwise Run opens the script and trace, the folders, the log, the settings and the data
 * folder lock, then builds a scene, fills its services and loads the content into it. Frames are
 * then driven by a script, by the window or by a fixed count, while small helpers search the scene
 * for what the script driver asks. The order matters: services are filled before the main scene
 * loads, and the scene is gone before the log closes and the lock is released.
 */
#include "app/GameApp.hpp"

#include "app/ContentFolder.hpp"
#include "app/EnterPoint.hpp"
#include "app/GameComponents.hpp"
#include "app/GameSettings.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "engine/platform/JsonLinesEventAnalytics.hpp"
#include "engine/platform/JsonLinesProgressionAnalytics.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Window.hpp"
#include "engine/scene/Scene.hpp"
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

#include <iostream>
#include <stdexcept>

namespace Pellworth {

namespace {

// The game could not be built at its start (its saved data unusable, say): a run without it would
// show no level, so it ends here.
class GameStartError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes to standard error, since the first refusals come before the log is open, and returns the
// code so that a caller can stop with one return.
int Refuse(const std::string& message) {
    std::cerr << "convoy: " << message << '\n';
    return GameApp::kExitBadInput;
}

// The first EnterPoint in root order wins; null tells Run that the loaded scene cannot start the
// game.
EnterPoint* FindEnterPoint(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.rootObjects()) {
        if (auto* enterPoint = root->GetComponentInChildren<EnterPoint>(true)) {
            return enterPoint;
        }
    }
    return nullptr;
}

// The first CarObject found in root order counts as the leader; nullopt when no root yields one.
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
        // The ray starts at height 1000 and reaches down 2000, so it finds tops between 1000 and
        // -1000: a top at 0.5 is met after 999.5 and gives 0.5. A miss goes on to the next root.
        if (collider && collider->Raycast(engine::Ray{{x, 1000.0f, z}, {0.0f, -1.0f, 0.0f}}, hit, 2000.0f)) {
            return hit.point.y;
        }
    }
    return 0.0f;
}

}  // namespace

GameApp::GameApp(LaunchOptions options, GetEnv getEnv) : _options(std::move(options)), _getEnv(std::move(getEnv)) {}

int GameApp::Run() {
    // Returns before any folder, log or lock below is touched.
    if (_options.solve) {
        return LevelSolver::Run(_options.contentFolder, _options.solveLevel, _options.writeHints);
    }
    if (!_options.headless) {
        // Asked before any file is opened or folder created, so a launch without a display leaves
        // nothing behind.
        if (const auto missing = engine::Window::MissingDisplay()) {
            return Refuse(*missing);
        }
    }
    std::optional<HeadlessScript> script;
    std::shared_ptr<TraceWriter> trace;
    try {
        // Loaded before the trace is opened, so a script that cannot be read leaves the trace file
        // of an earlier run as it was.
        if (_options.script) {
            script = HeadlessScript::Load(*_options.script);
        }
        if (_options.trace) {
            trace = TraceWriter::Open(*_options.trace);
        }
    } catch (const std::runtime_error& error) {
        return Refuse(error.what());
    }

    engine::Paths paths;
    try {
        paths = _options.dataFolder ? engine::Paths::InDirectory(*_options.dataFolder)
                                    : engine::Paths::FromEnvironment(_getEnv);
        // The log, the lock and the saved data below are opened in these folders, so the folders
        // must exist first.
        paths.CreateAll();
    } catch (const engine::PathsError& error) {
        return Refuse(error.what());
    }
    // A window must never wait for the disk; a headless run keeps its log in step for its readers.
    engine::Log::OpenFile(paths.LogFile(), !_options.headless);
    engine::Log::Info(LaunchCommandLine::StartLine(_options, paths));
    const GameSettings settings = GameSettings::Load(paths.SettingsFile(), _getEnv);

    // Two games saving into one data folder would each overwrite the other's progress, so the
    // second one stops. Held until the saved data below is closed.
    std::optional<engine::DataFolderLock> dataFolderLock;
    try {
        dataFolderLock.emplace(paths.data);
    } catch (const engine::DataFolderLockError& error) {
        return Refuse(error.what());
    }

    // From the first frame on, the failures handled here set this code instead of returning, so
    // the trace is still ended and the log closed.
    int exitCode = kExitSuccess;
    {
        engine::Scene scene;
        // Must precede the content load, because scene content names its components by text.
        RegisterGameComponents(scene.componentRegistry());
        auto input = std::make_shared<engine::ScriptInputSource>();
        scene.input().SetSource(input);
        try {
            std::shared_ptr<engine::IPreferenceStore> store = engine::PreferenceStore::Open(paths.PreferencesFile());
            if (trace) {
                // The wrapper takes over the real store and the scene sees only the wrapper, so
                // game code needs no branch for tracing.
                store = std::make_shared<TracedPreferenceStore>(std::move(store), trace);
            }
            scene.services().preferences = std::move(store);
        } catch (const engine::PreferenceStoreError& error) {
            return Refuse(error.what());
        }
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
            // The lambda copies the shared pointer, so the trace lives at least as long as this
            // listener.
            haptics->SetListener([trace](engine::HapticKind kind) { trace->Haptic(kind); });
            scene.services().haptics = std::move(haptics);
        }
        // The window comes before the content, so that the level is laid out for its size.
        std::unique_ptr<WindowedRun> window;
        // Stays null in a headless run. Declared after the scene, the window is destroyed before
        // the scene it was given.
        if (!_options.headless) {
            try {
                window = std::make_unique<WindowedRun>(scene, _options, paths.config);
            } catch (const engine::WindowError& error) {
                return Refuse(error.what());
            }
        }

        try {
            const GameContent content = ContentFolder::Load(_options.contentFolder, scene);
            scene.sceneManager().SetBuildList(content.scenes);
            // The build list has the main scene first, hence index 0.
            scene.sceneManager().LoadScene(0);
        } catch (const engine::ContentError& error) {
            return Refuse(error.what());
        }
        EnterPoint* enterPoint = FindEnterPoint(scene);
        if (!enterPoint) {
            return Refuse("the main scene has no EnterPoint to start the game with");
        }
        // EnterPoint copies the observer into the root's context in Start, so setting it after
        // that would have no effect. Without a trace this passes null.
        enterPoint->SetRootObserver(trace);
        // An exception from Start does not reach Run by itself, so the kept message is looked up
        // in the Render step of each frame and thrown as the type caught below. The Ref covers an
        // EnterPoint destroyed in the meantime.
        scene.AddFrameStep(engine::FramePhase::Render, [startUp = engine::Ref<EnterPoint>(enterPoint)] {
            if (const EnterPoint* alive = startUp.get(); alive && alive->startFailure()) {
                throw GameStartError("the game could not start: " + *alive->startFailure());
            }
        });

        // Null until Start has built the root, and still null if building failed. Ask again each
        // time instead of keeping the pointer: resetting the progress replaces the root entity.
        const auto rootEntity = [enterPoint]() -> RootEntity* {
            return enterPoint->root() ? enterPoint->root()->rootEntity().get() : nullptr;
        };
        try {
            // The script is tested first, so a launch with both a script and a window is driven by
            // the script.
            if (script) {
                ScriptDriver driver(scene, input,
                                    ScriptDriver::Hooks{
                                        [rootEntity] {
                                            RootEntity* root = rootEntity();
                                            return root ? root->gameStateProperty()->Value() : GameState::NONE;
                                        },
                                        [&scene] { return LeaderPosition(scene); },
                                        [&scene](float x, float z) { return GroundHeight(scene, x, z); },
                                    });
                // Handles only script errors; a GameStartError thrown during a frame passes on to
                // the outer catch.
                try {
                    if (driver.Run(*script) == ScriptDriver::Outcome::TimedOut) {
                        std::cerr << "convoy: " << driver.failure() << '\n';
                        exitCode = kExitTimedOut;
                    }
                } catch (const ScriptError& error) {
                    std::cerr << "convoy: " << (_options.script ? _options.script->string() + ": " : "") << error.what()
                              << '\n';
                    exitCode = kExitBadInput;
                }
            } else if (window) {
                window->Run();
            } else {
                // A count of 3 ticks three times; zero or less ticks not at all, and the trace is
                // still ended.
                for (int frame = 0; frame < _options.frames; ++frame) {
                    scene.Tick();
                }
            }
        } catch (const GameStartError& error) {
            std::cerr << "convoy: " << error.what() << '\n';
            exitCode = kExitBadInput;
        }
        if (window) {
            // Also reached after a timeout or a failed start.
            if (const auto failure = window->WriteScreenshot()) {
                std::cerr << "convoy: " << *failure << '\n';
                exitCode = kExitBadInput;
            }
        }
        if (trace) {
            // The final values must be read inside this scope, while the game still exists.
            if (RootEntity* root = rootEntity()) {
                trace->End(root->gameStateProperty()->Value(), root->levelIndex()->Value(),
                           root->carsCountProperty()->Value(), root->coins()->Value());
            } else {
                trace->End(GameState::NONE, 0, 0, 0);
            }
        }
        // Lost lines would make a run that checks its trace pass on nothing.
        if (trace && trace->failure() && exitCode == kExitSuccess) {
            // A run that has already failed keeps its own code: a timeout stays 3.
            std::cerr << "convoy: " << *trace->failure() << '\n';
            exitCode = kExitBadInput;
        }
        // Leaving the scope destroys the main scene: its EnterPoint disposes the whole game
        // before the saved data is closed.
    }
    // Closed after the scope, so anything logged while the game is torn down still reaches the
    // file.
    engine::Log::CloseFile();
    return exitCode;
}

}  // namespace Pellworth
