// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/WorkerThreads.hpp"
#include "engine/platform/BackgroundFileWriter.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"
#include "model/PlayerSettings.hpp"

#include <filesystem>
#include <functional>

namespace engine {
class Scene;
}

namespace Pellworth {

// The one owner of the player's settings while the game runs, in a window or headless: read from
// player-settings.json at the start, changed by the settings screen, the keys and the window, told
// at once to whoever applies them, and written back off the frame's thread after each change.
class PlayerSettingsStore final {
public:
    explicit PlayerSettingsStore(const std::filesystem::path& settingsFolder,
                                 engine::WorkerMode mode = engine::kDefaultWorkerMode);
    // Waits for the last write.
    ~PlayerSettingsStore();
    PlayerSettingsStore(const PlayerSettingsStore&) = delete;
    PlayerSettingsStore& operator=(const PlayerSettingsStore&) = delete;

    const PlayerSettings& settings() const noexcept { return _settings; }
    const std::filesystem::path& file() const noexcept { return _file; }

    // Edits the settings; a real change is written and told to the watchers.
    void Change(const std::function<void(PlayerSettings&)>& edit);
    // The settings after every real change.
    engine::Observable<PlayerSettings> changed() const { return _changed.AsObservable(); }

    // What the scene itself keeps of the settings follows them from now on: the sound switch (the
    // top bar's toggle and the M key flip it, and the flip is kept here) and the camera's motion.
    // `mutedForThisRun` starts the sound off without keeping that in the file. Detach before the
    // scene ends.
    void Attach(engine::Scene& scene, bool mutedForThisRun);
    void Detach();

    // Blocks until every change so far is on disk (for tests).
    void Flush();

private:
    void Save();
    void Apply(const PlayerSettings& before);

    std::filesystem::path _file;
    PlayerSettings _settings;
    engine::BackgroundFileWriter _writer;
    engine::Subject<PlayerSettings> _changed;
    engine::Scene* _scene = nullptr;
};

}  // namespace Pellworth
