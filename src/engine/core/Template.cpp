/*
 * Turns the JSON of a template into a checked tree of nodes, and starts the building of live
 * objects from such a tree. Parse walks the JSON recursively through ParseNode, which throws a
 * ContentError naming the file and field at the first mistake, so a finished Template has passed
 * every check made here. Component settings are carried along unread, because they can only be
 * applied to existing components. Instantiate hands the tree to a TemplateBuilder working on the
 * current scene.
 */
#include "engine/core/Template.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TemplateBuilder.hpp"

#include <array>
#include <cmath>

namespace engine {

namespace {

// Any key outside this list is an error, so a misspelt field is reported instead of ignored. A new
// field has to be added here as well as read in ParseNode.
constexpr std::array<std::string_view, 10> kNodeKeys{"name",  "active", "layer",      "position", "rotation",
                                                     "euler", "scale",  "components", "children", "template"};

// Extends a location by one step: "children[0]" and "name" give "children[0].name", while at the
// root the key stands alone without a leading dot.
std::string Join(const std::string& location, std::string_view key) {
    return location.empty() ? std::string(key) : location + "." + std::string(key);
}

Vector3 ReadVector(const JsonDocument& json, const std::string& file, const std::string& field) {
    if (!json.is_array() || json.size() != 3) {
        throw ContentError(file, field, "expected a vector [x, y, z]");
    }
    Vector3 value{};
    for (std::size_t i = 0; i < 3; ++i) {
        // JSON numbers are doubles, so the check for a finite value is made on the double before
        // it is narrowed to float.
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>())) {
            throw ContentError(file, field, "expected a vector [x, y, z] of numbers");
        }
        value[static_cast<glm::length_t>(i)] = json[i].get<float>();
    }
    return value;
}

Quaternion ReadRotation(const JsonDocument& json, const std::string& file, const std::string& field) {
    if (!json.is_array() || json.size() != 4) {
        throw ContentError(file, field, "expected a rotation [x, y, z, w]");
    }
    float xyzw[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>())) {
            throw ContentError(file, field, "expected a rotation [x, y, z, w] of numbers");
        }
        xyzw[i] = json[i].get<float>();
    }
    // The file lists x, y, z, w, but the constructor takes w first: [0, 0, 0, 1] becomes
    // Quaternion(1, 0, 0, 0), the identity.
    const Quaternion rotation(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    // A rotation this short has no usable direction to normalise. Other lengths are accepted and
    // scaled to 1, so [0, 0, 0, 2] also yields the identity.
    if (glm::length(rotation) < 1e-6f) {
        throw ContentError(file, field, "expected a rotation [x, y, z, w] of non-zero length");
    }
    return glm::normalize(rotation);
}

}  // namespace

// Reads one node and, by recursion, its children. The location is the path from the file's root,
// empty for the root itself, and ends up in error messages and in the node.
TemplateNode Template::ParseNode(const JsonDocument& json, const std::string& file, const std::string& location,
                                 const ComponentRegistry& registry, const TemplateFinder& findTemplate) {
    const std::string where = location.empty() ? std::string("object") : location;
    if (!json.is_object()) {
        throw ContentError(file, where, "expected an object");
    }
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
    if (const auto instance = json.find("template"); instance != json.end()) {
        if (!instance->is_string()) {
            throw ContentError(file, Join(location, "template"), "expected the name of a template");
        }
        // An absent finder and an unknown name both leave null here, so both end in the error
        // below.
        node.instanceOf = findTemplate ? findTemplate(instance->get<std::string>()) : nullptr;
        if (!node.instanceOf) {
            throw ContentError(
                file, Join(location, "template"),
                "expected the name of a template in templates/, not \"" + instance->get<std::string>() + "\"");
        }
        // The content of an instance comes wholly from its template; accepting lists here would
        // leave two sources for one object.
        if (json.contains("components") || json.contains("children")) {
            throw ContentError(file, location, "an instance of a template has no components or children of its own");
        }
        node.name = node.name.empty() ? node.instanceOf->name() : node.name;
        // The template root's values are copied first as defaults. The fields read further down
        // then replace just those the instance states itself, so the order of these blocks
        // matters.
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
        // A layer that is not text becomes nullopt, so it shares the error for an unknown name.
        const auto parsed = layer->is_string() ? LayerFromName(layer->get<std::string>()) : std::nullopt;
        if (!parsed) {
            throw ContentError(file, Join(location, "layer"),
                               "expected one of \"Default\" \"Ground\" \"Obstacle\" \"IgnoreRaycast\"");
        }
        node.layer = *parsed;
    }
    if (const auto position = json.find("position"); position != json.end()) {
        node.position = ReadVector(*position, file, Join(location, "position"));
    }
    // Both keys set the same rotation, and with both present the later block would silently win.
    if (json.contains("rotation") && json.contains("euler")) {
        throw ContentError(file, location.empty() ? "rotation" : location,
                           "either \"rotation\" or \"euler\", not both");
    }
    if (const auto rotation = json.find("rotation"); rotation != json.end()) {
        node.rotation = ReadRotation(*rotation, file, Join(location, "rotation"));
    }
    if (const auto euler = json.find("euler"); euler != json.end()) {
        node.rotation = Euler(ReadVector(*euler, file, Join(location, "euler")));
    }
    if (const auto scale = json.find("scale"); scale != json.end()) {
        node.scale = ReadVector(*scale, file, Join(location, "scale"));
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
            // Checking the type while parsing reports a wrong name with its exact place, before
            // any object has been created.
            if (!registry.Contains(type)) {
                throw ContentError(file, componentLocation + ".type",
                                   "expected the name of a component type, not \"" + type + "\"");
            }
            // The whole JSON object goes along, "type" included; TemplateBuilder lets the
            // component read it once the tree exists.
            node.components.push_back(ComponentSpec{type, component, componentLocation});
        }
    }
    if (const auto children = json.find("children"); children != json.end()) {
        if (!children->is_array()) {
            throw ContentError(file, Join(location, "children"), "expected a list of objects");
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            // The finder is passed down, so children may be instances of templates too.
            node.children.push_back(ParseNode(
                (*children)[i], file, Join(location, "children[" + std::to_string(i) + "]"), registry, findTemplate));
        }
    }
    return node;
}

std::shared_ptr<const Template> Template::Parse(const JsonDocument& json, std::string file,
                                                const ComponentRegistry& registry, const TemplateFinder& findTemplate) {
    // Parsing must finish before the file name is moved into the template, since ParseNode uses it
    // for its errors.
    TemplateNode root = ParseNode(json, file, "", registry, findTemplate);
    return std::make_shared<const Template>(std::move(file), std::move(root));
}

// Places the new object where the template's root says, under the given parent if there is one.
// Needs a current scene.
GameObject& Instantiate(const Template& original, Transform* parent) {
    return TemplateBuilder(Scene::Current()).Build(original, parent);
}

// Passes a pose to the builder along with the parent, for callers that choose the placement
// themselves.
GameObject& Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return TemplateBuilder(Scene::Current()).Build(original, parent, TemplateBuilder::Pose{position, rotation});
}

}  // namespace engine
