// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/AttributionKey.hpp"
#include "engine/core/IAttributionSdk.hpp"
#include "engine/core/IEventAnalytics.hpp"
#include "engine/core/IHaptics.hpp"
#include "engine/core/IPreferenceStore.hpp"
#include "engine/core/IProgressionAnalytics.hpp"
#include "engine/core/ISocialSdk.hpp"
#include "engine/core/NetworkReachability.hpp"

#include <memory>
#include <optional>

namespace engine {

// The outside services the game talks to, each behind a small interface. A scene starts with
// in-memory stand-ins; the application installs the real ones.
struct Services {
    Services();

    // The services of the running scene.
    static Services& Current();

    std::shared_ptr<IPreferenceStore> preferences;
    std::shared_ptr<ISocialSdk> social;
    std::shared_ptr<IAttributionSdk> attribution;
    std::shared_ptr<IHaptics> haptics;
    std::shared_ptr<IEventAnalytics> eventAnalytics;
    std::shared_ptr<IProgressionAnalytics> progressionAnalytics;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Without a key, attribution is off and the game runs on.
    std::optional<AttributionKey> attributionKey;
};

}  // namespace engine
