// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Json.hpp"
#include "engine/core/Layer.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/ComponentRegistry.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Template;
class Transform;

struct ComponentSpec {
    std::string type;
    JsonDocument settings;
    std::string location;  // where it stands in its file, for error messages
};

// One object of a template or scene: placement, components and children in order, or an
// instance of another template with its own placement.
struct TemplateNode {
    std::string name;
    bool active = true;
    Layer layer = Layer::Default;
    Vector3 position{0.0f};
    Quaternion rotation = IdentityRotation();
    Vector3 scale{1.0f};
    std::vector<ComponentSpec> components;
    std::vector<TemplateNode> children;
    std::shared_ptr<const Template> instanceOf;
    std::string location;
};

// An object template: a tree of objects read from a JSON file, checked when read. Instantiate
// builds a fresh copy through the component registry.
class Template {
public:
    using TemplateFinder = std::function<std::shared_ptr<const Template>(std::string_view name)>;

    // How many levels of children may stand below the root of a template or of a scene's object,
    // the objects of the templates it holds instances of included. Reading and building go one
    // call deeper per level; shipped content nests four, and a file nested this deep still lies
    // well inside the JSON depth bound, so its author hears which field goes too deep.
    static constexpr int kMaxChildDepth = 16;
    // The placements an object may have relative to its parent. The physics world and the camera
    // work in units of about a metre: numbers far outside these turn to infinities there.
    static constexpr float kMaxPosition = 10'000.0f;
    static constexpr float kMinScale = 1e-3f;  // in magnitude: a negative one mirrors, a zero one flattens
    static constexpr float kMaxScale = 1'000.0f;
    static constexpr float kMaxEulerDegrees = 360.0f;
    // How far from length 1 a written rotation [x, y, z, w] may be; within it, it is set right.
    static constexpr float kRotationLengthTolerance = 1e-3f;

    static std::shared_ptr<const Template> Parse(const JsonDocument& json, std::string file,
                                                 const ComponentRegistry& registry,
                                                 const TemplateFinder& findTemplate = {});

    const std::string& name() const noexcept { return _root.name; }
    const std::string& file() const noexcept { return _file; }
    const TemplateNode& root() const noexcept { return _root; }
    // The levels of children below the root, through the templates it holds instances of.
    int depth() const noexcept { return _depth; }
    // The components a copy holds, those of the templates it holds instances of included.
    std::size_t componentCount() const noexcept { return _componentCount; }

    // Reads the nodes of a template or scene file.
    static TemplateNode ParseNode(const JsonDocument& json, const std::string& file, const std::string& location,
                                  const ComponentRegistry& registry, const TemplateFinder& findTemplate);

    Template(std::string file, TemplateNode root);

private:
    std::string _file;
    TemplateNode _root;
    int _depth;
    std::size_t _componentCount;
};

// Builds a copy of the template in the current scene, at the template's own local placement.
GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
// Builds a copy at a world position and rotation.
GameObject& Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace engine
