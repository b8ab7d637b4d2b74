// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/ContentError.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "model/IContent.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Pellworth {

// Builds a level object's template where the level places it and finds the view on its root
// object. A template without that view is a content fault: the copy is removed again and the
// message names the template's file, so the author knows what to fix.
template <class View>
View& InstantiateView(const IContent::TemplatePtr& original, engine::Vector3 position, engine::Quaternion rotation,
                      std::string_view viewName) {
    if (!original) {
        throw std::invalid_argument("no template given for a " + std::string(viewName));
    }
    engine::GameObject& object = engine::Instantiate(*original, position, rotation);
    View* view = object.GetComponent<View>();
    if (!view) {
        engine::Destroy(object);
        throw engine::ContentError(original->file(), "components",
                                   "expected a " + std::string(viewName) + " component on the root object");
    }
    return *view;
}

}  // namespace Pellworth
