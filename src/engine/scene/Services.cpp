// SPDX-License-Identifier: MIT
#include "engine/scene/Services.hpp"

#include "engine/core/LocalAttributionSdk.hpp"
#include "engine/core/RecordingEventAnalytics.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/core/RecordingProgressionAnalytics.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/LocalSocialSdk.hpp"

namespace engine {

// Gives each service pointer an object of its own, so calls through them work before the
// application installs anything, and leaves the attribution key empty.
Services::Services()
    : preferences(std::make_shared<RecordingPreferenceStore>()),
      social(std::make_shared<LocalSocialSdk>()),
      attribution(std::make_shared<LocalAttributionSdk>()),
      haptics(std::make_shared<RecordingHaptics>()),
      eventAnalytics(std::make_shared<RecordingEventAnalytics>()),
      progressionAnalytics(std::make_shared<RecordingProgressionAnalytics>()) {}

// Looked up afresh at each call through the current scene, so a reference kept from an earlier
// call does not follow a change of scene.
Services& Services::Current() { return Scene::Current().services(); }

}  // namespace engine
