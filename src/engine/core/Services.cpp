/*
 * Gives a new scene a working set of services without any set-up, and finds the running scene's
 * set for callers that hold no scene.
 */
#include "engine/core/Services.hpp"

#include "engine/core/Scene.hpp"
#include "engine/platform/LocalAttributionSdk.hpp"
#include "engine/platform/LocalSocialSdk.hpp"
#include "engine/platform/RecordingEventAnalytics.hpp"
#include "engine/platform/RecordingHaptics.hpp"
#include "engine/platform/RecordingPreferenceStore.hpp"
#include "engine/platform/RecordingProgressionAnalytics.hpp"

namespace engine {

// Every instance makes its own objects, so preferences written in one scene's default store are
// not seen in another's.
Services::Services()
    : preferences(std::make_shared<RecordingPreferenceStore>()),
      social(std::make_shared<LocalSocialSdk>()),
      attribution(std::make_shared<LocalAttributionSdk>()),
      haptics(std::make_shared<RecordingHaptics>()),
      eventAnalytics(std::make_shared<RecordingEventAnalytics>()),
      progressionAnalytics(std::make_shared<RecordingProgressionAnalytics>()) {}

Services& Services::Current() { return Scene::Current().services(); }

}  // namespace engine
