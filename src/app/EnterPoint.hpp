// SPDX-License-Identifier: MIT
#pragma once

#include "app/Root.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"
#include "model/PrefabsInfo.hpp"

#include <memory>
#include <optional>
#include <string>

namespace Pellworth {

// The main scene's start-up component: starts the outside SDKs, fixes the frame rate, creates the
// single Root and connects attribution; destroying it disposes the whole game.
class EnterPoint final : public engine::Component {
public:
    void Deserialize(engine::SettingsReader& settings) override;

    const std::shared_ptr<Root>& root() const noexcept { return _root; }
    // Why the game could not be built, when it could not: the run cannot go on without it.
    const std::optional<std::string>& startFailure() const noexcept { return _startFailure; }

    // Lets an outside watcher (the headless trace) see the game from its first value on; set before
    // the first frame.
    void SetRootObserver(std::shared_ptr<IRootObserver> observer) { _observer = std::move(observer); }
    // The player's settings, for the settings screen; set before the first frame.
    void SetPlayerSettings(std::shared_ptr<PlayerSettingsStore> settings) { _playerSettings = std::move(settings); }

protected:
    void Start() override;
    void OnApplicationPause(bool isPaused) override;
    void OnDestroy() override;

private:
    void ConnectAttribution();
    void InitCallback();

    std::shared_ptr<const PrefabsInfo> prefabs;
    engine::Ref<GameInfoView> gameInfoView;
    engine::Ref<CoinsCounterView> coinsCounterView;
    engine::Ref<engine::Transform> canvas;
    engine::Ref<TutorView> tutor;
    std::shared_ptr<Root> _root;
    std::shared_ptr<IRootObserver> _observer;
    std::shared_ptr<PlayerSettingsStore> _playerSettings;
    std::optional<std::string> _startFailure;
};

}  // namespace Pellworth
