// SPDX-License-Identifier: MIT
#include "engine/render/LabelRole.hpp"

#include "engine/scene/SettingsReader.hpp"

namespace engine {

// Fills the component's role name and its rank among labels from the settings.
void LabelRole::Deserialize(SettingsReader& settings) {
    settings.Read("role", _role);
    settings.Read("priority", _priority);
}

}  // namespace engine
