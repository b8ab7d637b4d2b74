// SPDX-License-Identifier: MIT
#include "app/EnterPoint.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"

#include <exception>

namespace Pellworth {

void EnterPoint::Deserialize(engine::SettingsReader& settings) {
    // Both are needed from the first frame on, so a main scene without them must fail the content
    // check, not crash the game when it starts.
    if (!settings.Has("prefabs")) {
        settings.Fail("prefabs", "the name of the catalogue asset");
    }
    if (!settings.Has("canvas")) {
        settings.Fail("canvas", "the path of the user-interface canvas");
    }
    settings.ReadAsset("prefabs", prefabs);
    settings.ReadComponent("gameInfoView", gameInfoView);
    settings.ReadComponent("coinsCounterView", coinsCounterView);
    settings.Read("canvas", canvas);
    settings.ReadComponent("tutor", tutor);
}

void EnterPoint::Start() {
    engine::ISocialSdk& social = *engine::Services::Current().social;
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // The SDK answers later; by then this component may be gone.
        const engine::Ref<EnterPoint> self(this);
        social.Init(
            [self] {
                if (EnterPoint* alive = self.get()) {
                    alive->InitCallback();
                }
            },
            [](bool /*isGameShown*/) {});
    }
    engine::Time::SetTargetFrameRate(60);
    try {
        _root = Root::CreateRoot(Root::ctx{.prefabs = prefabs,
                                           .gameInfoView = gameInfoView,
                                           .coinsCounterView = coinsCounterView,
                                           .canvas = canvas,
                                           .tutor = tutor,
                                           .observer = _observer,
                                           .playerSettings = _playerSettings,
                                           .rebuildGame = {}});
    } catch (const std::exception& error) {
        // Still logged by the scene's boundary; kept so the run can stop instead of showing no level.
        _startFailure = error.what();
        throw;
    }
    ConnectAttribution();
}

void EnterPoint::ConnectAttribution() {
    const engine::Services& services = engine::Services::Current();
    if (services.attributionKey) {
        services.attribution->Connect(*services.attributionKey);
    }
}

void EnterPoint::InitCallback() {
    engine::ISocialSdk& social = *engine::Services::Current().social;
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        engine::Log::Info("Failed to Initialize the Social SDK");
    }
}

void EnterPoint::OnApplicationPause(bool isPaused) {
    if (!isPaused) {
        ConnectAttribution();
    }
}

void EnterPoint::OnDestroy() {
    if (_root) {
        _root->Dispose();
    }
}

}  // namespace Pellworth
