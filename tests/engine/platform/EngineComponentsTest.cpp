// SPDX-License-Identifier: MIT
#include "engine/platform/EngineComponents.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LabelRole.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Scenery.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

// Content names the engine's components by these names: each folder registers its own, and every
// name must still make its component.
TEST(EngineComponents, EveryNameContentUsesMakesItsComponent) {
    // The type is kept as a std::type_index because std::type_info itself cannot be copied into a
    // table; the index can be stored and compared by value.
    struct Case {
        const char* name;
        std::type_index type;
    };
    const Case cases[] = {
        {"Camera", typeid(Camera)},
        {"CameraRig", typeid(CameraRig)},
        {"BoxCollider", typeid(BoxCollider)},
        {"MeshRenderer", typeid(MeshRenderer)},
        {"Animator", typeid(Animator)},
        {"ParticleSystem", typeid(ParticleSystem)},
        {"LineRenderer", typeid(LineRenderer)},
        {"Scenery", typeid(Scenery)},
        {"LabelRole", typeid(LabelRole)},
        {"Text", typeid(Text)},
        {"Canvas", typeid(Canvas)},
        {"RectTransform", typeid(RectTransform)},
        {"Image", typeid(Image)},
        {"Button", typeid(Button)},
        {"HorizontalLayoutGroup", typeid(HorizontalLayoutGroup)},
        {"EventSystem", typeid(EventSystem)},
    };
    // A fresh registry, so the names found in it come from RegisterEngineComponents alone.
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of expected names grows from the same table, so a new component needs just one
        // new row to satisfy both the type check and the name check.
        expected.emplace_back(c.name);
        const std::unique_ptr<Component> made = registry.Create(c.name);
        // Has to stop the test here: typeid on a dereferenced null pointer throws std::bad_typeid.
        ASSERT_NE(made, nullptr);
        // typeid of the object gives its dynamic type, so the match is exact: a class derived from
        // the expected one would fail.
        EXPECT_EQ(std::type_index(typeid(*made)), c.type);
    }
    std::vector<std::string> registered = registry.typeNames();
    // Just the expected names are sorted, so the comparison also relies on typeNames() returning
    // its names in ascending order. Because whole lists are compared, an extra, missing or
    // repeated name fails too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(registered, expected) << "the engine registers a component content does not know of";
}

}  // namespace
}  // namespace engine
