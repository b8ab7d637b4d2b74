// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/Template.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The objects of one content scene (the main scene, or a level's decoration), read from a file
// of the form {"objects": [...]}. Paths in its settings start at one of its root objects' names.
class SceneAsset {
public:
    static std::shared_ptr<const SceneAsset> Parse(const JsonDocument& json, std::string name, std::string file,
                                                   const ComponentRegistry& registry,
                                                   const Template::TemplateFinder& findTemplate);

    const std::string& name() const noexcept { return _name; }
    const std::string& file() const noexcept { return _file; }
    const std::vector<TemplateNode>& objects() const noexcept { return _objects; }

    SceneAsset(std::string name, std::string file, std::vector<TemplateNode> objects)
        : _name(std::move(name)), _file(std::move(file)), _objects(std::move(objects)) {}

private:
    std::string _name;
    std::string _file;
    std::vector<TemplateNode> _objects;
};

}  // namespace engine
