// SPDX-License-Identifier: MIT
#include "engine/ui/UiComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

// Binds user-interface component types to the string names they are registered under. Those
// strings are what templates and scenes refer to, so changing one breaks the data that still uses
// the old name.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Text>("Text");
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<EventSystem>("EventSystem");
}

}  // namespace engine
