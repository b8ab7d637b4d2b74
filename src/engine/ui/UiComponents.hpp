// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

class ComponentRegistry;

// Makes the user interface's components (canvas, text, images, buttons, …) nameable in templates
// and scenes.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
