// SPDX-License-Identifier: MIT
#include "model/PlayerSettingsStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/SoundSwitch.hpp"

#include <fmt/format.h>

#include <string>

namespace Pellworth {

// Loads the settings once, then passes each real change on to the file, the attached scene and the
// watchers. Change edits a copy, and only if it differs does it replace the settings, queue the
// write, update the scene and notify. The scene's sound switch feeds back into Change through the
// listener set in Attach, and the comparison there stops the loop. The file path is initialised
// first, since loading the settings needs it.
PlayerSettingsStore::PlayerSettingsStore(const std::filesystem::path& settingsFolder, const engine::WorkerMode mode)
    : _file(PlayerSettings::FileIn(settingsFolder)), _settings(PlayerSettings::Load(_file)), _writer(mode) {
    const auto onOff = [](bool on) { return on ? "on" : "off"; };
    engine::Log::Info(
        fmt::format("Player settings: sound {}, volume {}%, reduced motion {}, pause in background {}, "
                    "full screen {}.",
                    onOff(!_settings.muted), PlayerSettings::VolumePercent(_settings.volume),
                    onOff(_settings.reducedMotion), onOff(_settings.pauseOnFocusLoss), onOff(_settings.fullscreen)));
}

// Detaching first takes away the listener that holds `this`; flushing while the writer still
// exists lets a failure of the last write reach the log.
PlayerSettingsStore::~PlayerSettingsStore() {
    Detach();
    Flush();
}

void PlayerSettingsStore::Change(const std::function<void(PlayerSettings&)>& edit) {
    PlayerSettings next = _settings;
    edit(next);
    if (next == _settings) {
        return;
    }
    const PlayerSettings before = _settings;
    // Stored before Apply, because setting the switch can call back into Change; that nested call
    // must find the new value already in place and return without a second write.
    _settings = next;
    Save();
    Apply(before);
    _changed.OnNext(_settings);
}

void PlayerSettingsStore::Attach(engine::Scene& scene, const bool mutedForThisRun) {
    Detach();
    _scene = &scene;
    engine::SoundSwitch& sound = engine::SoundSwitch::Of(scene);
    // Set before the listener is installed, otherwise a mute meant for this run only would come
    // back through Change and be saved.
    sound.SetMuted(_settings.muted || mutedForThisRun);
    sound.SetListener([this](bool muted) {
        engine::Log::Info(muted ? "Sound off." : "Sound on.");
        Change([muted](PlayerSettings& settings) { settings.muted = muted; });
    });
    engine::CameraRig::SetReducedMotion(scene, _settings.reducedMotion);
}

void PlayerSettingsStore::Detach() {
    if (_scene) {
        engine::SoundSwitch::Of(*_scene).SetListener(nullptr);
        _scene = nullptr;
    }
}

void PlayerSettingsStore::Apply(const PlayerSettings& before) {
    if (!_scene) {
        return;
    }
    // Only what changed: a run started with the sound off stays off while the volume moves. The
    // switch tells its listener only of a real flip, so a change that came from it ends here.
    if (_settings.muted != before.muted) {
        engine::SoundSwitch::Of(*_scene).SetMuted(_settings.muted);
    }
    // Passed on without a comparison, since Attach has no override for this run that it could
    // undo, as it has for the sound.
    engine::CameraRig::SetReducedMotion(*_scene, _settings.reducedMotion);
}

void PlayerSettingsStore::Flush() {
    // Wait first, then collect: a write still under way could otherwise fail after the failures
    // were taken.
    _writer.Flush();
    for (const std::string& failure : _writer.TakeFailures()) {
        engine::Log::Warning(fmt::format("The player settings were not saved: {}.", failure));
    }
}

void PlayerSettingsStore::Save() {
    // Writes finish in the background, so a failed one is reported at the next change or flush.
    for (const std::string& failure : _writer.TakeFailures()) {
        engine::Log::Warning(fmt::format("The player settings were not saved: {}.", failure));
    }
    // The text is built here, so the writer never reads _settings while a later change alters it.
    _writer.Write(_file, _settings.ToJson());
}

}  // namespace Pellworth
