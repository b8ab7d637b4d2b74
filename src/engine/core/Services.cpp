#include "engine/core/Services.hpp"

#include "engine/core/Scene.hpp"
#include "engine/platform/RecordingPreferenceStore.hpp"

namespace engine {

Services::Services() : preferences(std::make_shared<RecordingPreferenceStore>()) {}

Services& Services::Current() { return Scene::Current().services(); }

}  // namespace engine
