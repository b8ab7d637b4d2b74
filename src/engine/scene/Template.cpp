// SPDX-License-Identifier: MIT
#include "engine/scene/Template.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TemplateBuilder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Turns the JSON of a template or of a scene's object into a checked tree of nodes, and starts
// copies of finished templates in the current scene. Parse and ParseNode both enter ReadNode at
// depth 0; it calls itself for each child and throws a ContentError at the first wrong field, so
// no half-read tree gets out. Templates named inside a node come from the finder already read and
// are shared, not copied. The Template constructor then measures the tree once, and those figures
// bound the nesting of later templates and size the builder's list. Instantiate leaves the
// building to TemplateBuilder.
constexpr std::array<std::string_view, 10> kNodeKeys{"name",  "active", "layer",      "position", "rotation",
                                                     "euler", "scale",  "components", "children", "template"};

// The root has an empty location, so its fields are named without a leading dot: "name" at the
// root, "children[1].name" below it.
std::string Join(const std::string& location, std::string_view key) {
    return location.empty() ? std::string(key) : location + "." + std::string(key);
}

// Three numbers, each within [-largest, largest] (as a float, so none becomes an infinity).
Vector3 ReadVector(const JsonDocument& json, const std::string& file, const std::string& field, double largest,
                   std::string_view range) {
    if (!json.is_array() || json.size() != 3) {
        throw ContentError(file, field, fmt::format("expected a vector [x, y, z], {}", range));
    }
    Vector3 value{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Compared as a double before it is narrowed, and negated so that a value that is not a
        // number fails too. With a largest of 10000, -10000 passes and 10000.5 does not.
        if (!json[i].is_number() || !(std::abs(json[i].get<double>()) <= largest)) {
            throw ContentError(file, field, fmt::format("expected a vector [x, y, z] of numbers, {}", range));
        }
        value[static_cast<glm::length_t>(i)] = json[i].get<float>();
    }
    return value;
}

Vector3 ReadScale(const JsonDocument& json, const std::string& file, const std::string& field) {
    const std::string range = fmt::format("each from {} to {} in size, negative to mirror", Template::kMinScale,
                                          Template::kMaxScale);
    // This bounds the upper size only; values near zero pass here and are caught by the loop
    // below.
    const Vector3 scale = ReadVector(json, file, field, Template::kMaxScale, range);
    for (glm::length_t i = 0; i < 3; ++i) {
        // Tested on the float, not on the JSON double: 0.001 as a double is slightly smaller than
        // `kMinScale` as a float, so a written 0.001 would be refused at the very bound the
        // message allows. The absolute value lets -1 through as a mirror and stops 0.
        if (!(std::abs(scale[i]) >= Template::kMinScale)) {
            throw ContentError(file, field, "expected a scale [x, y, z], " + range);
        }
    }
    return scale;
}

Quaternion ReadRotation(const JsonDocument& json, const std::string& file, const std::string& field) {
    // One text serves all three failures, so the author reads the full rule whichever part of it
    // was broken.
    const std::string expected = fmt::format(
        "expected a unit rotation [x, y, z, w]: each from -1 to 1, of length 1 (within {})",
        Template::kRotationLengthTolerance);
    if (!json.is_array() || json.size() != 4) {
        throw ContentError(file, field, expected);
    }
    float xyzw[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!json[i].is_number() || !(std::abs(json[i].get<double>()) <= 1.0)) {
            throw ContentError(file, field, expected);
        }
        xyzw[i] = json[i].get<float>();
    }
    // The constructor takes w first, the file lists it last.
    const Quaternion rotation(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    // Rounded digits pass, a wrong rotation does not: [0, 0.707, 0, 0.707] has length 0.99985 and
    // is accepted, [0, 0.7, 0, 0.7] has length 0.98995 and is refused. Normalizing then removes
    // the small remainder.
    if (!(std::abs(glm::length(rotation) - 1.0f) <= Template::kRotationLengthTolerance)) {
        throw ContentError(file, field, expected);
    }
    return glm::normalize(rotation);
}

// What every node of one file is read against.
struct NodeSource {
    // These are references to the caller's objects, so a source must not outlive the call to
    // ReadNode it is made for.
    const std::string& file;
    const ComponentRegistry& registry;
    const Template::TemplateFinder& findTemplate;
    std::string_view self;  // the template being read, empty for a scene
};

std::string TooDeep() {
    return fmt::format("expected children nested at most {} levels deep", Template::kMaxChildDepth);
}

// `depth` counts the levels of children above the node; it is checked before going one deeper, so
// however deep the file nests, the reading stops at the bound.
TemplateNode ReadNode(const NodeSource& source, const JsonDocument& json, const std::string& location,
                      const int depth) {
    const std::string& file = source.file;
    // The root's location is empty, which would leave the error without a field; "object" stands
    // in for it.
    const std::string where = location.empty() ? std::string("object") : location;
    if (!json.is_object()) {
        throw ContentError(file, where, "expected an object");
    }
    // Checked before anything is read, so a misspelt key is reported instead of silently leaving
    // its default. A new node field has to be added to `kNodeKeys` as well as read below.
    for (const auto& [key, unused] : json.items()) {
        if (std::find(kNodeKeys.begin(), kNodeKeys.end(), key) == kNodeKeys.end()) {
            throw ContentError(file, Join(location, key), "a field of an object (unknown field)");
        }
    }

    TemplateNode node;
    node.location = location;
    if (const auto name = json.find("name"); name != json.end()) {
        if (!name->is_string() || name->get<std::string>().empty()) {
            throw ContentError(file, Join(location, "name"), "expected a non-empty text");
        }
        node.name = name->get<std::string>();
    }
    // Handled before the placement fields, because it fills the node with the template root's
    // values and the keys read further down then override them one by one. Moved below them, it
    // would overwrite what the file says.
    if (const auto instance = json.find("template"); instance != json.end()) {
        if (!instance->is_string()) {
            throw ContentError(file, Join(location, "template"), "expected the name of a template");
        }
        const std::string instanceName = instance->get<std::string>();
        // The template being read is not finished yet, so it is refused by name before the finder
        // is asked. For a scene `self` is empty and the test is skipped.
        if (!source.self.empty() && instanceName == source.self) {
            throw ContentError(file, Join(location, "template"),
                               "expected another template; a template cannot hold an instance of itself");
        }
        // Without a finder each named template counts as unknown, which is what Parse does when it
        // is called without one.
        node.instanceOf = source.findTemplate ? source.findTemplate(instanceName) : nullptr;
        if (!node.instanceOf) {
            throw ContentError(file, Join(location, "template"),
                               "expected the name of a template in templates/, not \"" + instanceName + "\"");
        }
        // The template is read already, so it cannot lead back here; it can only be too deep.
        if (depth + node.instanceOf->depth() > Template::kMaxChildDepth) {
            throw ContentError(file, Join(location, "template"),
                               fmt::format("{} (\"{}\" nests {} levels, and this object stands {} deep)", TooDeep(),
                                           instanceName, node.instanceOf->depth(), depth));
        }
        if (json.contains("components") || json.contains("children")) {
            throw ContentError(file, location, "an instance of a template has no components or children of its own");
        }
        // The node's own name wins. TemplateBuilder later sets all of these values on the built
        // instance, so fields the file leaves out must carry the template's values here, not the
        // plain defaults.
        node.name = node.name.empty() ? node.instanceOf->name() : node.name;
        node.active = node.instanceOf->root().active;
        node.layer = node.instanceOf->root().layer;
        node.position = node.instanceOf->root().position;
        node.rotation = node.instanceOf->root().rotation;
        node.scale = node.instanceOf->root().scale;
    } else if (node.name.empty()) {
        node.name = "GameObject";
    }
    if (const auto active = json.find("active"); active != json.end()) {
        if (!active->is_boolean()) {
            throw ContentError(file, Join(location, "active"), "expected true or false");
        }
        node.active = active->get<bool>();
    }
    if (const auto layer = json.find("layer"); layer != json.end()) {
        // A layer that is not a text takes the same path as an unknown name, so both give the one
        // error.
        const auto parsed = layer->is_string() ? LayerFromName(layer->get<std::string>()) : std::nullopt;
        if (!parsed) {
            throw ContentError(file, Join(location, "layer"),
                               "expected one of \"Default\" \"Ground\" \"Obstacle\" \"IgnoreRaycast\"");
        }
        node.layer = *parsed;
    }
    if (const auto position = json.find("position"); position != json.end()) {
        node.position = ReadVector(*position, file, Join(location, "position"), Template::kMaxPosition,
                                   fmt::format("each from {} to {}", -Template::kMaxPosition, Template::kMaxPosition));
    }
    // Euler angles are read after the rotation and would replace it, so a node with both is
    // refused rather than one being dropped unseen.
    if (json.contains("rotation") && json.contains("euler")) {
        throw ContentError(file, location.empty() ? "rotation" : location,
                           "either \"rotation\" or \"euler\", not both");
    }
    if (const auto rotation = json.find("rotation"); rotation != json.end()) {
        node.rotation = ReadRotation(*rotation, file, Join(location, "rotation"));
    }
    if (const auto euler = json.find("euler"); euler != json.end()) {
        node.rotation =
            Euler(ReadVector(*euler, file, Join(location, "euler"), Template::kMaxEulerDegrees,
                             fmt::format("degrees each from {} to {}", -Template::kMaxEulerDegrees,
                                         Template::kMaxEulerDegrees)));
    }
    if (const auto scale = json.find("scale"); scale != json.end()) {
        node.scale = ReadScale(*scale, file, Join(location, "scale"));
    }
    if (const auto components = json.find("components"); components != json.end()) {
        if (!components->is_array()) {
            throw ContentError(file, Join(location, "components"), "expected a list of components");
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            const JsonDocument& component = (*components)[i];
            const std::string componentLocation = Join(location, "components[" + std::to_string(i) + "]");
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
                throw ContentError(file, componentLocation, "expected an object with a \"type\"");
            }
            const std::string type = component["type"].get<std::string>();
            // Only the type is checked here. The other settings are checked when TemplateBuilder
            // lets the component read them.
            if (!source.registry.Contains(type)) {
                throw ContentError(file, componentLocation + ".type",
                                   "expected the name of a component type, not \"" + type + "\"");
            }
            // The node keeps its own copy of the component's JSON, so the parsed file may go away.
            // The location goes along because SettingsReader names it in errors.
            node.components.push_back(ComponentSpec{type, component, componentLocation});
        }
    }
    if (const auto children = json.find("children"); children != json.end()) {
        if (!children->is_array()) {
            throw ContentError(file, Join(location, "children"), "expected a list of objects");
        }
        // An empty list is allowed even at the bound, since it adds no level: at depth 16
        // "children": [] passes and a single child fails.
        if (!children->empty() && depth >= Template::kMaxChildDepth) {
            throw ContentError(file, Join(location, "children"), TooDeep());
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            // Children keep the order of the file, and the index in the location leads the author
            // to the right one, as in "children[0].children[2]".
            node.children.push_back(
                ReadNode(source, (*children)[i], Join(location, "children[" + std::to_string(i) + "]"), depth + 1));
        }
    }
    return node;
}

// Walks with a list of its own rather than by calls, so it holds for any tree put together in code.
int DepthBelow(const TemplateNode& root) {
    int deepest = 0;
    std::vector<std::pair<const TemplateNode*, int>> open{{&root, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        // An instance counts with the depth its template has already stored: one standing 2 levels
        // down whose template nests 3 gives 5. A root without children gives 0.
        deepest = std::max(deepest, depth + (node->instanceOf ? node->instanceOf->depth() : 0));
        for (const TemplateNode& child : node->children) {
            open.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

std::size_t ComponentsBelow(const TemplateNode& root) {
    std::size_t count = 0;
    std::vector<const TemplateNode*> open{&root};
    while (!open.empty()) {
        const TemplateNode* node = open.back();
        open.pop_back();
        // An instance adds its template's stored total, which already includes the templates
        // nested in it; any other node adds its own list.
        count += node->instanceOf ? node->instanceOf->componentCount() : node->components.size();
        for (const TemplateNode& child : node->children) {
            open.push_back(&child);
        }
    }
    return count;
}

}  // namespace

TemplateNode Template::ParseNode(const JsonDocument& json, const std::string& file, const std::string& location,
                                 const ComponentRegistry& registry, const TemplateFinder& findTemplate) {
    // A scene's object is no template, so `self` stays empty. Counting starts at 0 for each
    // object, which gives each the full depth.
    return ReadNode(NodeSource{file, registry, findTemplate, {}}, json, location, 0);
}

std::shared_ptr<const Template> Template::Parse(const JsonDocument& json, std::string file,
                                                const ComponentRegistry& registry, const TemplateFinder& findTemplate) {
    // Looked up early only to recognise an instance of itself. A name of the wrong type is passed
    // over here and reported by ReadNode.
    const auto name = json.find("name");
    const std::string self = name != json.end() && name->is_string() ? name->get<std::string>() : std::string();
    TemplateNode root = ReadNode(NodeSource{file, registry, findTemplate, self}, json, "", 0);
    // The file text is moved only now, because the source used by ReadNode refers to it.
    return std::make_shared<const Template>(std::move(file), std::move(root));
}

// Members are set up in the order the class declares them, so the depth and the count are measured
// on `_root` after it has been moved in. Declaring either of them before `_root` would measure a
// tree that does not exist yet.
Template::Template(std::string file, TemplateNode root)
    : _file(std::move(file)),
      _root(std::move(root)),
      _depth(DepthBelow(_root)),
      _componentCount(ComponentsBelow(_root)) {}

// Each copy gets a builder of its own, since the builder collects the objects and pending settings
// of one build. If a setting is wrong, the build removes what it created and throws.
GameObject& Instantiate(const Template& original, Transform* parent) {
    return TemplateBuilder(Scene::Current()).Build(original, parent);
}

// The pose is set after the copy has been put under its parent, so it holds in the world wherever
// the parent stands. It replaces the template's position and rotation; the scale stays the
// template's.
GameObject& Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return TemplateBuilder(Scene::Current()).Build(original, parent, TemplateBuilder::Pose{position, rotation});
}

}  // namespace engine
