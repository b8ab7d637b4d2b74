// SPDX-License-Identifier: MIT
#include "engine/scene/SceneAsset.hpp"

#include "engine/core/ContentError.hpp"

namespace engine {

// Turns a parsed JSON document into an immutable, shared scene asset. The document's shape is
// checked first, then the entries become template nodes in file order, and one that throws means
// no asset is made.
std::shared_ptr<const SceneAsset> SceneAsset::Parse(const JsonDocument& json, std::string name, std::string file,
                                                    const ComponentRegistry& registry,
                                                    const Template::TemplateFinder& findTemplate) {
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        throw ContentError(file, "objects", "expected a list of objects");
    }
    // A misspelt or extra key stops the load here instead of being silently ignored.
    for (const auto& [key, unused] : json.items()) {
        if (key != "objects") {
            throw ContentError(file, key, "a field of a scene (unknown field)");
        }
    }
    std::vector<TemplateNode> objects;
    const JsonDocument& list = json["objects"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The third argument is the entry's path within the file, so the second object is passed
        // as "objects[1]".
        objects.push_back(
            Template::ParseNode(list[i], file, "objects[" + std::to_string(i) + "]", registry, findTemplate));
    }
    return std::make_shared<const SceneAsset>(std::move(name), std::move(file), std::move(objects));
}

}  // namespace engine
