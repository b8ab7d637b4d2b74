#include "engine/core/Services.hpp"

#include "engine/core/Scene.hpp"
#include "engine/platform/LocalAttributionSdk.hpp"
#include "engine/platform/LocalSocialSdk.hpp"
#include "engine/platform/RecordingHaptics.hpp"
#include "engine/platform/RecordingPreferenceStore.hpp"

namespace engine {

Services::Services()
    : preferences(std::make_shared<RecordingPreferenceStore>()),
      social(std::make_shared<LocalSocialSdk>()),
      attribution(std::make_shared<LocalAttributionSdk>()),
      haptics(std::make_shared<RecordingHaptics>()) {}

Services& Services::Current() { return Scene::Current().services(); }

}  // namespace engine
