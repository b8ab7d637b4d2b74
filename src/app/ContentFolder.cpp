// SPDX-License-Identifier: MIT
#include "app/ContentFolder.hpp"

#include "art/CarMeshes.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TemplateBuilder.hpp"
#include "model/Strings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

namespace Pellworth {

namespace {

using engine::ContentError;
using engine::JsonDocument;
using TemplateMap = std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>>;

// One JSON file of the content folder, with the name it is reported under.
struct ContentFile {
    std::string name;  // relative to the content folder, e.g. "levels/level01.json"
    // The folder joined with the relative name, so that an error message points to the file as it
    // was opened.
    std::string shownName;
    JsonDocument json;
};

// Reads and parses in two separate steps, so that a file that cannot be read and a file that is
// not JSON give different messages. Both come out as a ContentError with an empty field, which
// stands for the file as a whole.
ContentFile ReadFile(const std::filesystem::path& folder, const std::string& relative) {
    const std::filesystem::path path = folder / relative;
    const std::string shown = path.string();
    std::string text;
    try {
        text = engine::Json::ReadFile(path);
    } catch (const engine::JsonError& error) {
        throw ContentError(shown, "", error.what());
    }
    try {
        return ContentFile{relative, shown, engine::Json::Parse(text)};
    } catch (const std::exception& error) {
        throw ContentError(shown, "", std::string("expected valid JSON (") + error.what() + ")");
    }
}

// Stops at the first key outside the known ones. Without this a misspelt optional key such as
// "hintHodl" would be passed over and its default used in silence. The callers make sure
// beforehand that the value is an object. A key that is added to the format must be added to the
// caller's list too.
void RefuseUnknownKeys(const ContentFile& file, const JsonDocument& object, const std::string& location,
                       std::initializer_list<std::string_view> known) {
    for (const auto& [key, unused] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            // The key is reported with its place: "colour" inside "countChangers[2]" becomes
            // "countChangers[2].colour", and a key at the top of the file stands alone.
            throw ContentError(file.shownName, location.empty() ? key : location + "." + key,
                               "a known field (unknown field)");
        }
    }
}

// Hands back a reference into the file's own document, so the ContentFile has to live as long as
// the result is used. Only presence is checked here: a key with the wrong kind of value, null
// included, gets through and is left to the caller's own test.
const JsonDocument& Require(const ContentFile& file, const JsonDocument& object, const std::string& location,
                            std::string_view key, std::string_view expectation) {
    const auto found = object.find(key);
    const std::string field = location.empty() ? std::string(key) : location + "." + std::string(key);
    if (found == object.end()) {
        throw ContentError(file.shownName, field, "missing; expected " + std::string(expectation));
    }
    return *found;
}

// Joins a place and a key for a message: "obstacles[3].move" and "to" give "obstacles[3].move.to",
// while an empty location gives the key alone.
std::string FieldName(const std::string& location, std::string_view key) {
    return location.empty() ? std::string(key) : location + "." + std::string(key);
}

// Zero is accepted. A negative number, or a value that AsInt32 does not turn into a number, is
// refused with the same message, so callers need to check nothing but their own upper limit.
int ReadCount(const ContentFile& file, const JsonDocument& object, const std::string& location, std::string_view key) {
    const JsonDocument& raw = Require(file, object, location, key, "a whole number of 0 or more");
    const auto value = engine::Json::AsInt32(raw);
    if (!value || *value < 0) {
        throw ContentError(file.shownName, FieldName(location, key), "expected a whole number of 0 or more");
    }
    return *value;
}

// Negative numbers pass. The range is the caller's business, as with sceneNum, the gate value and
// the price, which are each compared with their limits right after the call.
int ReadInt(const ContentFile& file, const JsonDocument& object, const std::string& location, std::string_view key) {
    const JsonDocument& raw = Require(file, object, location, key, "a whole number");
    const auto value = engine::Json::AsInt32(raw);
    if (!value) {
        throw ContentError(file.shownName, FieldName(location, key), "expected a 32-bit whole number");
    }
    return *value;
}

// Reads a vector and accepts it only inside the field's box, whose limits themselves count as
// inside. Home, finish, gates, obstacles, coins and the far end of an obstacle's move go through
// here, so they obey the same bounds.
engine::Vector3 ReadPositionOnField(const ContentFile& file, const JsonDocument& object, const std::string& location,
                                    std::string_view key) {
    const JsonDocument& raw = Require(file, object, location, key, "a vector [x, y, z]");
    const std::string field = FieldName(location, key);
    // The tests run from left to right: the element count is known to be 3 before the entries are
    // indexed below, and an entry is known to be a number before it is read as one.
    if (!raw.is_array() || raw.size() != 3 || !std::all_of(raw.begin(), raw.end(), [](const JsonDocument& v) {
            return v.is_number() && std::isfinite(v.get<double>());
        })) {
        throw ContentError(file.shownName, field, "expected a vector [x, y, z] of numbers");
    }
    const engine::Vector3 position{raw[0].get<float>(), raw[1].get<float>(), raw[2].get<float>()};
    // Asks for "inside" and negates the whole, instead of asking for "outside": a comparison with
    // NaN is false, so such a coordinate would be refused here as well.
    if (!(position.x >= ContentFolder::kFieldMinX && position.x <= ContentFolder::kFieldMaxX &&
          position.y >= ContentFolder::kFieldMinY && position.y <= ContentFolder::kFieldMaxY &&
          position.z >= ContentFolder::kFieldMinZ && position.z <= ContentFolder::kFieldMaxZ)) {
        throw ContentError(
            file.shownName, field,
            fmt::format("expected a position on the ground (x from {} to {}, y from {} to {}, z from {} to {})",
                        ContentFolder::kFieldMinX, ContentFolder::kFieldMaxX, ContentFolder::kFieldMinY,
                        ContentFolder::kFieldMaxY, ContentFolder::kFieldMinZ, ContentFolder::kFieldMaxZ));
    }
    return position;
}

// An object without the key stands unturned. When the key is there, it must hold a proper unit
// quaternion; a wrong one is refused and not replaced by the default.
engine::Quaternion ReadOptionalRotation(const ContentFile& file, const JsonDocument& object,
                                        const std::string& location) {
    const auto found = object.find("rotation");
    if (found == object.end()) {
        return engine::IdentityRotation();
    }
    const JsonDocument& raw = *found;
    if (!raw.is_array() || raw.size() != 4 || !std::all_of(raw.begin(), raw.end(), [](const JsonDocument& v) {
            return v.is_number() && std::isfinite(v.get<double>());
        })) {
        throw ContentError(file.shownName, FieldName(location, "rotation"),
                           "expected a rotation [x, y, z, w] of numbers");
    }
    // The file lists x, y, z, w but the constructor takes w first, hence raw[3] in front. The
    // entry [0, 1, 0, 0], a half turn about y, is passed as (0, 0, 1, 0).
    const engine::Quaternion rotation(raw[3].get<float>(), raw[0].get<float>(), raw[1].get<float>(),
                                      raw[2].get<float>());
    // The components are compared as doubles before the length is used, which keeps huge numbers
    // from deciding the outcome by overflow. For example [0.5, 0.5, 0.5, 0.5] passes: each is
    // within 1, and the squares add up to 4 * 0.25 = 1.
    const bool unit = std::all_of(raw.begin(), raw.end(),
                                  [](const JsonDocument& v) { return std::abs(v.get<double>()) <= 1.0; }) &&
                      std::abs(glm::length(rotation) - 1.0f) <= ContentFolder::kRotationLengthTolerance;
    if (!unit) {
        throw ContentError(file.shownName, FieldName(location, "rotation"),
                           fmt::format("expected a unit rotation [x, y, z, w]: each from -1 to 1, of length 1 "
                                       "(within {})",
                                       ContentFolder::kRotationLengthTolerance));
    }
    // Numbers written with few decimals miss length 1 by a little. What the tolerance let through
    // is brought back to unit length here, so the rest of the game gets a clean rotation.
    return glm::normalize(rotation);
}

// Accepts either the name, spelt exactly as in the table, or the enum's number. The field is fixed
// to "type". The table passed in decides both what is allowed and what the error message offers,
// so a new enum value needs an entry there.
template <class E, std::size_t N>
E ReadEnum(const ContentFile& file, const JsonDocument& object, const std::string& location,
           const std::array<std::pair<std::string_view, E>, N>& names) {
    const JsonDocument& raw = Require(file, object, location, "type", "a type name");
    std::string expected = "one of";
    for (const auto& [name, value] : names) {
        // The number is compared as a 64-bit value, so 4294967296 is not cut down to 0 and taken
        // for the first type. A fraction such as 1.0 is not an integer to the parser and is
        // refused.
        if ((raw.is_string() && raw.get<std::string>() == name) ||
            (raw.is_number_integer() && raw.get<long long>() == static_cast<long long>(value))) {
            return value;
        }
        // The list of choices grows while the search goes on. It is used only after the loop has
        // run to its end without a match, and by then it holds the whole table.
        expected += fmt::format(" \"{}\" ({})", name, static_cast<int>(value));
    }
    throw ContentError(file.shownName, FieldName(location, "type"), "expected " + expected);
}

// A level's list of one kind of object, `what` naming them for the author.
const JsonDocument* OptionalObjectList(const ContentFile& file, const JsonDocument& object, std::string_view key,
                                       std::string_view what) {
    // A missing key gives a null pointer, which the callers take as "no such objects" and skip. An
    // empty list gives a valid pointer to nothing to read, with the same effect in the level.
    const auto found = object.find(key);
    if (found == object.end()) {
        return nullptr;
    }
    if (!found->is_array()) {
        throw ContentError(file.shownName, std::string(key), "expected a list");
    }
    if (found->size() > ContentFolder::kMaxLevelObjects) {
        throw ContentError(
            file.shownName, std::string(key),
            fmt::format("expected at most {} {}, not {}", ContentFolder::kMaxLevelObjects, what, found->size()));
    }
    // Takes the address of the element behind the iterator. It points into the level's document
    // and is good for as long as that document is.
    return &*found;
}

// Ground points [x, z] on the field, at most as many as a level has objects of one kind.
std::vector<engine::Vector2> ReadOptionalRoute(const ContentFile& file, const JsonDocument& object,
                                               std::string_view key) {
    // A missing route and an empty list both come out as an empty vector, so users of the level
    // cannot tell them apart.
    const auto found = object.find(key);
    if (found == object.end()) {
        return {};
    }
    const std::string field(key);
    if (!found->is_array() || found->size() > ContentFolder::kMaxLevelObjects) {
        throw ContentError(file.shownName, field,
                           fmt::format("expected a list of at most {} points", ContentFolder::kMaxLevelObjects));
    }
    std::vector<engine::Vector2> route;
    for (std::size_t i = 0; i < found->size(); ++i) {
        const JsonDocument& raw = (*found)[i];
        const bool numbers =
            raw.is_array() && raw.size() == 2 && std::all_of(raw.begin(), raw.end(), [](const auto& v) {
                return v.is_number() && std::isfinite(v.template get<double>());
            });
        // A malformed entry gets a stand-by point so that its elements are not touched. That point
        // cannot reach the route, because the condition below tests the flag first and throws.
        const engine::Vector2 point =
            numbers ? engine::Vector2{raw[0].get<float>(), raw[1].get<float>()} : engine::Vector2{0.0f, 0.0f};
        // The two numbers are x and z on the ground, and Vector2 calls the second one y. That is
        // why point.y is held against the z limits and not against those for height.
        if (!numbers || point.x < ContentFolder::kFieldMinX || point.x > ContentFolder::kFieldMaxX ||
            point.y < ContentFolder::kFieldMinZ || point.y > ContentFolder::kFieldMaxZ) {
            throw ContentError(
                file.shownName, fmt::format("{}[{}]", field, i),
                fmt::format("expected a ground point [x, z] on the field (x from {} to {}, z from {} to {})",
                            ContentFolder::kFieldMinX, ContentFolder::kFieldMaxX, ContentFolder::kFieldMinZ,
                            ContentFolder::kFieldMaxZ));
        }
        route.push_back(point);
    }
    return route;
}

// A short text, at most `longest` bytes; empty when the key is missing.
std::string ReadOptionalText(const ContentFile& file, const JsonDocument& object, std::string_view key,
                             std::size_t longest) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return {};
    }
    // The kind is tested first, because get_ref throws on anything but a string. The length is
    // counted in bytes, so an accented letter, which takes two in UTF-8, uses up two of the
    // allowance.
    if (!found->is_string() || found->get_ref<const std::string&>().size() > longest) {
        throw ContentError(file.shownName, std::string(key), fmt::format("expected a text of at most {} characters", longest));
    }
    return found->get<std::string>();
}

// An obstacle's to-and-fro: a second point on the field and the seconds of one round trip.
std::optional<ObstacleMove> ReadOptionalMove(const ContentFile& file, const JsonDocument& object,
                                             const std::string& location) {
    // No "move" means an obstacle that stands still, told apart from a moving one by the empty
    // optional. When the key is there, both "to" and "period" are required.
    const auto found = object.find("move");
    if (found == object.end()) {
        return std::nullopt;
    }
    const std::string field = FieldName(location, "move");
    if (!found->is_object()) {
        throw ContentError(file.shownName, field, "expected {\"to\": [x, y, z], \"period\": seconds}");
    }
    RefuseUnknownKeys(file, *found, field, {"to", "period"});
    ObstacleMove move;
    // The far end is bound to the same field box as the obstacle's own position, which serves as
    // the other end and is not repeated in the move.
    move.to = ReadPositionOnField(file, *found, field, "to");
    const JsonDocument& period = Require(file, *found, field, "period", "the seconds of one round trip");
    // The period must be known to be a number before it is read, and the limits themselves are
    // allowed. The lower limit also keeps out values that would make the round trip too short.
    if (!period.is_number() || !std::isfinite(period.get<double>()) ||
        period.get<double>() < ContentFolder::kMinMovePeriod || period.get<double>() > ContentFolder::kMaxMovePeriod) {
        throw ContentError(file.shownName, field + ".period",
                           fmt::format("expected the seconds of one round trip, from {} to {}",
                                       ContentFolder::kMinMovePeriod, ContentFolder::kMaxMovePeriod));
    }
    move.period = period.get<float>();
    return move;
}

// Builds one level from its parsed file and throws at the first wrong field, so a level is handed
// out complete or not at all. The values are copied out of the document, which may be gone after
// the call. Both limits come from outside: the scene count from build.json and the car limit from
// the catalogue.
std::shared_ptr<const LevelContainer> ReadLevel(const ContentFile& file, int sceneCount, int maxSpawnedCars) {
    const JsonDocument& json = file.json;
    if (!json.is_object()) {
        throw ContentError(file.shownName, "", "expected a level object");
    }
    RefuseUnknownKeys(file, json, "",
                      {"startCarCount", "needCarCount", "sceneNum", "homePosition", "finishPosition", "countChangers",
                       "obstacles", "coinObjects", "hintRoute", "hintHold", "coinRoute", "coinHold", "idea",
                       "lesson"});
    auto level = std::make_shared<LevelContainer>();
    // Keeps the path as the catalogue wrote it, not the joined path that the messages show.
    level->file = file.name;
    level->startCarCount = ReadCount(file, json, "", "startCarCount");
    level->needCarCount = ReadCount(file, json, "", "needCarCount");
    // More cars than a level may spawn could never all start or all arrive.
    for (const auto& [key, count] : {std::pair{"startCarCount", level->startCarCount},
                                     std::pair{"needCarCount", level->needCarCount}}) {
        // Both counts go through the same test, and the pair carries the key so that the message
        // names the right one. A count equal to the limit is allowed.
        if (count > maxSpawnedCars) {
            throw ContentError(file.shownName, key,
                               fmt::format("expected at most {} cars, the catalogue's maxSpawnedCars", maxSpawnedCars));
        }
    }
    level->sceneNum = ReadInt(file, json, "", "sceneNum");
    // Index 0 is the main scene and no level may use it. With 4 scenes in the build list, 1 to 3
    // are accepted; with the main scene alone, no number fits and any level is refused.
    if (level->sceneNum < 1 || level->sceneNum >= sceneCount) {
        throw ContentError(file.shownName, "sceneNum",
                           fmt::format("expected the build index of a level scene, from 1 to {}", sceneCount - 1));
    }
    level->homePosition = ReadPositionOnField(file, json, "", "homePosition");
    level->finishPosition = ReadPositionOnField(file, json, "", "finishPosition");

    if (const JsonDocument* list = OptionalObjectList(file, json, "countChangers", "gates")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The index counts from 0, as in the file's list, so the third gate is reported as
            // "countChangers[2]".
            const std::string location = fmt::format("countChangers[{}]", i);
            const JsonDocument& entry = (*list)[i];
            if (!entry.is_object()) {
                throw ContentError(file.shownName, location, "expected a gate object");
            }
            RefuseUnknownKeys(file, entry, location, {"position", "rotation", "type", "value"});
            auto gate = std::make_shared<CountChangerObj>();
            gate->position = ReadPositionOnField(file, entry, location, "position");
            gate->rotation = ReadOptionalRotation(file, entry, location);
            // The type is read on its own and not weighed against the value; the range below is
            // the same for all kinds of gate.
            gate->type = ReadEnum(file, entry, location, kChangeTypeNames);
            gate->value = ReadInt(file, entry, location, "value");
            // A division by zero is a gate the rules allow: it takes every car.
            if (gate->value < -ContentFolder::kMaxGateValue || gate->value > ContentFolder::kMaxGateValue) {
                throw ContentError(file.shownName, location + ".value",
                                   fmt::format("expected a whole number from {} to {}", -ContentFolder::kMaxGateValue,
                                               ContentFolder::kMaxGateValue));
            }
            // Objects are appended in file order, so an index in a message and an index in the
            // level mean the same gate.
            level->countChangers.push_back(std::move(gate));
        }
    }
    if (const JsonDocument* list = OptionalObjectList(file, json, "obstacles", "obstacles")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string location = fmt::format("obstacles[{}]", i);
            const JsonDocument& entry = (*list)[i];
            if (!entry.is_object()) {
                throw ContentError(file.shownName, location, "expected an obstacle object");
            }
            // Unlike gates and coins, obstacles may carry "move". A key that belongs to another
            // kind of object, such as "value", is refused here.
            RefuseUnknownKeys(file, entry, location, {"position", "rotation", "type", "move"});
            auto obstacle = std::make_shared<ObstacleObj>();
            obstacle->position = ReadPositionOnField(file, entry, location, "position");
            obstacle->rotation = ReadOptionalRotation(file, entry, location);
            obstacle->type = ReadEnum(file, entry, location, kObstacleTypeNames);
            obstacle->move = ReadOptionalMove(file, entry, location);
            level->obstacles.push_back(std::move(obstacle));
        }
    }
    if (const JsonDocument* list = OptionalObjectList(file, json, "coinObjects", "coins")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string location = fmt::format("coinObjects[{}]", i);
            const JsonDocument& entry = (*list)[i];
            if (!entry.is_object()) {
                throw ContentError(file.shownName, location, "expected a coin object");
            }
            RefuseUnknownKeys(file, entry, location, {"position"});
            auto coin = std::make_shared<CoinObject>();
            coin->position = ReadPositionOnField(file, entry, location, "position");
            level->coinObjects.push_back(std::move(coin));
        }
    }
    // Reads the optional hold of a route, in frames. A missing key and a written 0 give the same
    // result. The key is passed in because the hint and the coin route each have a hold of their
    // own.
    const auto readHold = [&](const char* key) {
        if (!json.contains(key)) {
            return 0;
        }
        const int hold = ReadCount(file, json, "", key);
        if (hold > ContentFolder::kMaxHintHoldFrames) {
            throw ContentError(file.shownName, key,
                               fmt::format("expected at most {} frames", ContentFolder::kMaxHintHoldFrames));
        }
        return hold;
    };
    // Routes and holds are read independently: a hold without its route is accepted, and so is a
    // route without a hold, which then gets 0.
    level->hintRoute = ReadOptionalRoute(file, json, "hintRoute");
    level->hintHold = readHold("hintHold");
    level->coinRoute = ReadOptionalRoute(file, json, "coinRoute");
    level->coinHold = readHold("coinHold");
    level->idea = ReadOptionalText(file, json, "idea", ContentFolder::kMaxIdeaLength);
    level->lesson = ReadOptionalText(file, json, "lesson", ContentFolder::kMaxLessonLength);
    return level;
}

// Parses the templates into a map by name. This has to come before the catalogue and the scenes,
// since both refer to templates by these names. Subfolders are not searched.
TemplateMap ReadTemplates(const std::filesystem::path& folder, const engine::ComponentRegistry& registry) {
    const std::filesystem::path templates = folder / "templates";
    std::error_code error;
    // With the error code passed in, a path that cannot be examined gives false and not an
    // exception of another kind, so the author sees the same ContentError for it as for a missing
    // folder.
    if (!std::filesystem::is_directory(templates, error)) {
        throw ContentError(templates.string(), "", "expected a folder of object templates");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(templates)) {
        // Not only regular files: anything else by a template's name is refused when it is read.
        if (entry.path().extension() == ".json") {
            // The name other files use is the file name without its ending: "templates/car.json"
            // is known as "car".
            names.push_back(entry.path().stem().string());
        }
    }
    // The order of a directory listing is unspecified. Sorting makes the first error reported the
    // same on any machine when several templates are wrong.
    std::sort(names.begin(), names.end());
    TemplateMap parsed;
    for (const std::string& name : names) {
        const ContentFile file = ReadFile(folder, "templates/" + name + ".json");
        parsed.emplace(name, engine::Template::Parse(file.json, file.shownName, registry));
    }
    return parsed;
}

// Resolves a template's name to the parsed object. The result shares ownership with the map, so
// the catalogue and the asset registry end up with the same Template and not with copies.
std::shared_ptr<const engine::Template> TemplateField(const ContentFile& file, const JsonDocument& value,
                                                      const std::string& field, const TemplateMap& templates) {
    if (!value.is_string()) {
        throw ContentError(file.shownName, field, "expected the name of a template in templates/");
    }
    const auto found = templates.find(value.get<std::string>());
    if (found == templates.end()) {
        throw ContentError(file.shownName, field,
                           "expected the name of a template in templates/, not \"" + value.get<std::string>() + "\"");
    }
    return found->second;
}

// The game takes these views from the root of their templates.
void RequireRootComponent(const ContentFile& catalogue, std::string_view field, const engine::Template& original,
                          std::string_view type) {
    const auto& components = original.root().components;
    // Only the root's own components are looked at. A view placed on a child does not count,
    // however complete the template is otherwise.
    const bool found = std::any_of(components.begin(), components.end(),
                                   [type](const engine::ComponentSpec& component) { return component.type == type; });
    if (!found) {
        throw ContentError(catalogue.shownName, std::string(field),
                           fmt::format("expected a template whose root object has a {} component ({} has none)", type,
                                       original.file()));
    }
}

// Follows a path of child names separated by '/' down from the root, which is not named in the
// path itself. The result points into the given tree and is null as soon as one name is not found.
const engine::TemplateNode* FindNode(const engine::TemplateNode& root, std::string_view path) {
    const engine::TemplateNode* current = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Drops the name just taken off the front. "Marker/Trail" gives "Marker" and leaves
        // "Trail"; the next round finds no slash, takes "Trail" and leaves nothing, which ends the
        // loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Among children of the same name the first one is taken, so the order in the template
        // matters.
        const auto child = std::find_if(current->children.begin(), current->children.end(),
                                        [name](const engine::TemplateNode& node) { return node.name == name; });
        if (child == current->children.end()) {
            return nullptr;
        }
        current = &*child;
    }
    return current;
}

// The drawing ground shows the first child of its pointer marker as the trail while drawing.
void RequireGroundTrail(const engine::Template& ground) {
    // Goes through the root's components and examines those of type "Ground". A root without one
    // would pass unnoticed, so the catalogue asks for that component first and calls this
    // afterwards.
    for (const engine::ComponentSpec& component : ground.root().components) {
        if (component.type != "Ground") {
            continue;
        }
        const auto gizmo = component.settings.find("gizmo");
        // A missing setting, a setting that is not a text and a path that leads nowhere all become
        // a null marker, and one test below covers the three.
        const engine::TemplateNode* marker = gizmo != component.settings.end() && gizmo->is_string()
                                                 ? FindNode(ground.root(), gizmo->get<std::string>())
                                                 : nullptr;
        if (!marker || marker->children.empty()) {
            throw ContentError(ground.file(), component.location + ".gizmo",
                               "expected the path of the pointer marker, an object whose first child is the trail");
        }
    }
}

// Reads the scene names in build order. The position in this list is the build index that a
// level's sceneNum refers to, so moving a name changes which scene the levels use.
std::vector<std::string> ReadBuildList(const std::filesystem::path& folder) {
    const ContentFile file = ReadFile(folder, "build.json");
    if (!file.json.is_object()) {
        throw ContentError(file.shownName, "", "expected an object with \"scenes\"");
    }
    RefuseUnknownKeys(file, file.json, "", {"scenes"});
    const JsonDocument& scenes = Require(file, file.json, "", "scenes", "the list of scene names");
    // The list is known to be filled with strings after this, which the access to the first entry
    // below relies on.
    if (!scenes.is_array() || scenes.empty() ||
        !std::all_of(scenes.begin(), scenes.end(), [](const JsonDocument& s) { return s.is_string(); })) {
        throw ContentError(file.shownName, "scenes", "expected a list of scene names");
    }
    // Levels may use indices from 1 up, which holds only as long as the main scene occupies index
    // 0.
    if (scenes[0].get<std::string>() != "Main") {
        throw ContentError(file.shownName, "scenes[0]", "expected \"Main\", the main scene, first");
    }
    std::vector<std::string> names;
    for (const JsonDocument& scene : scenes) {
        // Each name is compared with those taken before it. A repeated name would have one scene
        // file under two build indices.
        if (std::find(names.begin(), names.end(), scene.get<std::string>()) != names.end()) {
            throw ContentError(file.shownName, "scenes",
                               "expected each scene once, not \"" + scene.get<std::string>() + "\" twice");
        }
        names.push_back(scene.get<std::string>());
    }
    return names;
}

// "#RRGGBB", the way the palette is written down, read as an opaque colour.
engine::Vector4 ReadColour(const ContentFile& file, const JsonDocument& object, const std::string& location,
                           std::string_view key) {
    const JsonDocument& raw = Require(file, object, location, key, "a colour \"#RRGGBB\"");
    // Anything but a string becomes an empty text, which fails the length test below and so shares
    // its message.
    const std::string text = raw.is_string() ? raw.get<std::string>() : std::string();
    // The cast matters: isxdigit is undefined for negative values, which a plain char can have for
    // bytes outside ASCII. Small and capital digits are both accepted.
    const bool hex = text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](const char c) {
                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (!hex) {
        throw ContentError(file.shownName, FieldName(location, key), "expected a colour \"#RRGGBB\"");
    }
    // Turns two hex digits into 0 to 1. For "#FF8000" the three calls read "FF", "80" and "00",
    // giving 255/255 = 1, 128/255 = about 0.502 and 0. The digits were checked above, so stoi
    // cannot fail here.
    const auto channel = [&text](const std::size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), 1.0f};
}

// Reads the cars on sale in file order, which carries meaning: the entry at index 0 is the
// player's starting car. The list therefore may not be empty, and a new car must not be put in
// front of the first.
std::shared_ptr<const GarageCatalogue> ReadGarage(const ContentFile& file) {
    const JsonDocument& json = file.json;
    if (!json.is_object()) {
        throw ContentError(file.shownName, "", "expected an object with \"items\"");
    }
    RefuseUnknownKeys(file, json, "", {"items"});
    const JsonDocument& items = Require(file, json, "", "items", "the list of cars on sale");
    if (!items.is_array() || items.empty() || items.size() > GarageCatalogue::kMaxItems) {
        throw ContentError(file.shownName, "items",
                           fmt::format("expected a list of 1 to {} cars on sale", GarageCatalogue::kMaxItems));
    }
    auto garage = std::make_shared<GarageCatalogue>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string location = fmt::format("items[{}]", i);
        const JsonDocument& entry = items[i];
        if (!entry.is_object()) {
            throw ContentError(file.shownName, location, "expected a car object");
        }
        RefuseUnknownKeys(file, entry, location, {"name", "body", "paint", "followerPaint", "price"});
        GarageItem item;
        const JsonDocument& name = Require(file, entry, location, "name", "the car's name");
        // An empty name is refused as well as one over the limit, and the limit counts bytes.
        // Names are not compared with one another.
        if (!name.is_string() || name.get<std::string>().empty() ||
            name.get<std::string>().size() > GarageCatalogue::kMaxNameLength) {
            throw ContentError(file.shownName, location + ".name",
                               fmt::format("expected a text of 1 to {} characters", GarageCatalogue::kMaxNameLength));
        }
        item.name = name.get<std::string>();
        const JsonDocument& body = Require(file, entry, location, "body", "a car body");
        const auto bodies = CarMeshes::Bodies();
        // The permitted bodies come from the mesh code and not from a list kept here, so a body
        // added there is accepted, and offered in the message, without a change in this function.
        if (!body.is_string() || std::find(bodies.begin(), bodies.end(), body.get<std::string>()) == bodies.end()) {
            std::string list;
            for (const auto& known : bodies) {
                list += (list.empty() ? "" : ", ") + known;
            }
            throw ContentError(file.shownName, location + ".body", "expected one of the car bodies: " + list);
        }
        item.body = body.get<std::string>();
        item.paint = ReadColour(file, entry, location, "paint");
        item.followerPaint = ReadColour(file, entry, location, "followerPaint");
        item.price = ReadInt(file, entry, location, "price");
        // Together the two price tests leave exactly one free car: the first must cost 0, and the
        // others at least 1. A price of 0 further down is refused, as is a price on the first.
        if (i == 0 && item.price != 0) {
            throw ContentError(file.shownName, location + ".price",
                               "expected 0: the first car is the one every player starts with");
        }
        if (i > 0 && (item.price < 1 || item.price > GarageCatalogue::kMaxPrice)) {
            throw ContentError(
                file.shownName, location + ".price",
                fmt::format("expected a whole number of coins from 1 to {}", GarageCatalogue::kMaxPrice));
        }
        garage->items.push_back(std::move(item));
    }
    return garage;
}

// The placeholders a text fills in: "{0}", "{1}".
std::multiset<std::string> Placeholders(const std::string& text) {
    // A multiset keeps repeats, so "{0} {0}" differs from "{0}", while the order of the
    // placeholders does not count. A translation may thus move them around but not drop or double
    // one.
    std::multiset<std::string> found;
    // The search goes on one character after the last '{' and not after the whole match, so in
    // "{{0}" the first brace fails and the second still yields "{0}".
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        std::size_t close = open + 1;
        while (close < text.size() && std::isdigit(static_cast<unsigned char>(text[close]))) {
            ++close;
        }
        // At least one digit and a closing brace are needed. In "{0} of {1}" the first round has
        // open 0 and close 2, and takes the three characters "{0}". Forms such as "{}" or "{x}"
        // are passed over as ordinary text.
        if (close > open + 1 && close < text.size() && text[close] == '}') {
            found.insert(text.substr(open, close - open + 1));
        }
    }
    return found;
}

// Reads one language as a flat table of key and text. It checks shape alone; whether a key is
// known in English is decided by ReadStrings, since the English table itself is read here too.
Strings::Table ReadStringTable(const ContentFile& file) {
    if (!file.json.is_object()) {
        throw ContentError(file.shownName, "", "expected an object of texts by key");
    }
    Strings::Table table;
    for (const auto& [key, text] : file.json.items()) {
        // Capital letters, blanks and hyphens are refused, which leaves one way to write a key.
        // The casts to unsigned char keep the character tests defined for bytes outside ASCII.
        const bool keyShape = !key.empty() && std::all_of(key.begin(), key.end(), [](const char c) {
            return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                   c == '.' || c == '_';
        });
        if (!keyShape) {
            throw ContentError(file.shownName, key, "expected a key of small letters, digits, '.' and '_'");
        }
        // An empty text is refused like a missing one, so a key in the table has something to
        // show.
        if (!text.is_string() || text.get<std::string>().empty()) {
            throw ContentError(file.shownName, key, "expected a text");
        }
        table.emplace(key, text.get<std::string>());
    }
    return table;
}

// English first, whole; every other language's keys are English keys (or the ".few" form of an
// English count) with the same placeholders.
std::shared_ptr<const Strings> ReadStrings(const std::filesystem::path& folder) {
    std::map<std::string, Strings::Table, std::less<>> tables;
    const ContentFile englishFile = ReadFile(folder, "strings/en.json");
    const Strings::Table english = ReadStringTable(englishFile);
    if (!english.contains("language.name")) {
        throw ContentError(englishFile.shownName, "language.name", "missing; expected the language's own name");
    }
    // The table is copied and not moved, because the loop below still compares the other languages
    // with it.
    tables.emplace(std::string(Strings::kEnglish), english);
    for (const std::string_view code : Strings::kLanguages) {
        if (code == Strings::kEnglish) {
            continue;
        }
        const std::string relative = "strings/" + std::string(code) + ".json";
        std::error_code missing;
        // A language without a file is left out and is no error. A file that cannot be examined
        // counts as missing too, since the error code takes the place of an exception.
        if (!std::filesystem::exists(folder / relative, missing)) {
            continue;
        }
        const ContentFile file = ReadFile(folder, relative);
        Strings::Table table = ReadStringTable(file);
        for (const auto& [key, text] : table) {
            std::string englishKey = key;
            // Some languages need a form for small counts that English lacks. It is checked
            // against the English "many" form: "coins.few" loses its last 4 characters and becomes
            // "coins.many".
            if (key.ends_with(".few")) {
                englishKey = key.substr(0, key.size() - 4) + ".many";
            }
            // The test runs one way: a key unknown to English is refused, but an English key that
            // the translation lacks is not reported.
            const auto original = english.find(englishKey);
            if (original == english.end()) {
                throw ContentError(file.shownName, key, "a key of strings/en.json (unknown key)");
            }
            // The comparison uses the English text found above, so a ".few" text must have the
            // placeholders of the ".many" text.
            if (Placeholders(text) != Placeholders(original->second)) {
                throw ContentError(file.shownName, key,
                                   fmt::format("the placeholders of the English text \"{}\"", original->second));
            }
        }
        tables.emplace(std::string(code), std::move(table));
    }
    return std::make_shared<const Strings>(std::move(tables));
}

// A Text whose text is "@key" shows the key's text; the key must be one the English table has.
void CheckTextKeys(const ContentFile& file, const JsonDocument& json, const Strings& strings) {
    // Searches a raw document at any depth for objects of type "Text" and checks their keys. It
    // works on the JSON and not on parsed components, so it needs no knowledge of how a scene is
    // laid out.
    if (json.is_object()) {
        const auto type = json.find("type");
        const auto text = json.find("text");
        if (type != json.end() && *type == "Text" && text != json.end() && text->is_string()) {
            const std::string value = text->get<std::string>();
            // A key that Get hands back unchanged is taken as unknown. It follows that an English
            // text identical to its own key would be refused here too. A text without the leading
            // '@' is shown as written and is not checked.
            if (value.starts_with('@') && strings.Get(value.substr(1)) == value.substr(1)) {
                throw ContentError(file.shownName, value, "a key of strings/en.json for this Text");
            }
        }
    }
    // Objects and lists are both entered, including the object just examined, since it may hold
    // further objects.
    if (json.is_structured()) {
        for (const auto& [unused, child] : json.items()) {
            CheckTextKeys(file, child, strings);
        }
    }
}

// Resolves the catalogue's template names and then reads the garage and the levels it lists. The
// templates must be parsed and the scenes counted before the call. Inside, the car limit has to be
// settled before the levels, which are measured against it.
std::shared_ptr<const PrefabsInfo> ReadCatalogue(const std::filesystem::path& folder, const TemplateMap& templates,
                                                 int sceneCount) {
    const ContentFile file = ReadFile(folder, "catalogue.json");
    const JsonDocument& json = file.json;
    if (!json.is_object()) {
        throw ContentError(file.shownName, "", "expected the catalogue object");
    }
    RefuseUnknownKeys(file, json, "",
                      {"camera", "ground", "car", "finish", "countChanger", "home", "carCounter", "cloneCar", "coin",
                       "obstacles", "canvasTextView", "levels", "maxSpawnedCars", "garage"});
    auto prefabs = std::make_shared<PrefabsInfo>();
    // Looks up a required template by its key. The key also serves as the field in messages, for a
    // missing entry as well as for an unknown template name.
    const auto field = [&](std::string_view key) {
        return TemplateField(file, Require(file, json, "", key, "the name of a template"), std::string(key), templates);
    };
    prefabs->camera = field("camera");
    prefabs->ground = field("ground");
    prefabs->car = field("car");
    prefabs->finish = field("finish");
    prefabs->countChanger = field("countChanger");
    prefabs->home = field("home");
    prefabs->carCounter = field("carCounter");
    prefabs->cloneCar = field("cloneCar");
    prefabs->coin = field("coin");
    prefabs->canvasTextView = field("canvasTextView");
    RequireRootComponent(file, "camera", *prefabs->camera, "CameraView");
    RequireRootComponent(file, "ground", *prefabs->ground, "Ground");
    RequireRootComponent(file, "ground", *prefabs->ground, "GroundView");
    // Each kind of level object is found by its view on the root; without it a level would fail
    // half built, so the check happens before the game starts.
    RequireRootComponent(file, "car", *prefabs->car, "CarView");
    RequireRootComponent(file, "car", *prefabs->car, "CarObject");
    RequireRootComponent(file, "cloneCar", *prefabs->cloneCar, "CloneCarView");
    RequireRootComponent(file, "finish", *prefabs->finish, "FinishView");
    RequireRootComponent(file, "countChanger", *prefabs->countChanger, "CountChangerView");
    RequireRootComponent(file, "home", *prefabs->home, "HomeView");
    RequireRootComponent(file, "coin", *prefabs->coin, "CoinsView");
    // Relies on the "Ground" component having been required above.
    RequireGroundTrail(*prefabs->ground);

    const JsonDocument& obstacles = Require(file, json, "", "obstacles", "one template per obstacle type");
    // The list has to match the table of obstacle types in length. A new type in the table
    // therefore makes older catalogues fail here until they name a template for it.
    if (!obstacles.is_array() || obstacles.size() != kObstacleTypeNames.size()) {
        std::string order;
        for (const auto& [name, value] : kObstacleTypeNames) {
            order += (order.empty() ? "" : ", ") + std::string(name);
        }
        throw ContentError(file.shownName, "obstacles",
                           fmt::format("expected {} templates, one per obstacle type in this order: {}",
                                       kObstacleTypeNames.size(), order));
    }
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        // The position in the list stands for the type at the same position in the table. The
        // lengths match, but a swapped pair of templates cannot be noticed, since both have the
        // same view.
        prefabs->obstacles.push_back(TemplateField(file, obstacles[i], fmt::format("obstacles[{}]", i), templates));
        RequireRootComponent(file, fmt::format("obstacles[{}]", i), *prefabs->obstacles.back(), "ObstacleView");
    }

    // Without the key, the value that PrefabsInfo starts with stays in force and is what the
    // levels are measured against.
    if (json.contains("maxSpawnedCars")) {
        prefabs->maxSpawnedCars = ReadInt(file, json, "", "maxSpawnedCars");
        if (prefabs->maxSpawnedCars < 1 || prefabs->maxSpawnedCars > ContentFolder::kMaxSpawnedCarsLimit) {
            throw ContentError(file.shownName, "maxSpawnedCars",
                               fmt::format("expected a whole number from 1 to {}", ContentFolder::kMaxSpawnedCarsLimit));
        }
    }

    // The fallback is set first, so the catalogue has a garage even when it names no file, and
    // users need not test for a null pointer.
    prefabs->garage = GarageCatalogue::StartingCarOnly();
    if (json.contains("garage")) {
        // The document is const, so looking up by [] requires the key to exist; the contains test
        // around it sees to that.
        if (!json["garage"].is_string()) {
            throw ContentError(file.shownName, "garage", "expected the path of the garage's file");
        }
        prefabs->garage = ReadGarage(ReadFile(folder, json["garage"].get<std::string>()));
    }

    const JsonDocument& levels = Require(file, json, "", "levels", "the list of level files");
    // The size test covers the empty list too, as far as the minimum asks for at least one level.
    if (!levels.is_array() || levels.size() < ContentFolder::kMinimumLevelCount) {
        throw ContentError(
            file.shownName, "levels",
            fmt::format("expected a list of at least {} level files", ContentFolder::kMinimumLevelCount));
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i].is_string()) {
            throw ContentError(file.shownName, fmt::format("levels[{}]", i), "expected the path of a level file");
        }
        // The ContentFile is a temporary that lives until ReadLevel returns, which is enough
        // because the level keeps copies. Levels stay in catalogue order, and a path listed twice
        // is read as two levels.
        prefabs->levels.push_back(
            ReadLevel(ReadFile(folder, levels[i].get<std::string>()), sceneCount, prefabs->maxSpawnedCars));
    }
    return prefabs;
}

}  // namespace

// Loads the whole content folder and throws a ContentError at the first fault it finds. The order
// is fixed by what each step needs: templates by name, then the scene count, then the catalogue
// with its levels, then the texts, and last the scenes, which refer to templates and texts. The
// trial build comes at the end. Assets are registered on the way and are not taken back if a later
// step throws.
GameContent ContentFolder::Load(const std::filesystem::path& folder, engine::Scene& scene) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw ContentError(folder.string(), "", "expected a content folder");
    }
    const engine::ComponentRegistry& registry = scene.componentRegistry();
    const TemplateMap templates = ReadTemplates(folder, registry);
    const std::vector<std::string> sceneNames = ReadBuildList(folder);

    GameContent content;
    // The number of scenes, not the scenes themselves, is needed here: it bounds sceneNum in the
    // levels. The scene files are read further down.
    content.prefabs = ReadCatalogue(folder, templates, static_cast<int>(sceneNames.size()));
    content.strings = ReadStrings(folder);

    engine::AssetRegistry& assets = scene.assets();
    // Registration comes before the trial build, so that assets looked up by name while objects
    // are being built can be found in the scene.
    assets.Add<PrefabsInfo>("catalogue", content.prefabs);
    assets.Add<Strings>(std::string(Strings::kAssetName), content.strings);
    for (const auto& [name, parsed] : templates) {
        assets.Add<engine::Template>(name, parsed);
    }

    // Gives the scene parser access to the parsed templates. An unknown name yields null, and the
    // parser is left to deal with it. The map is held by reference, so the function must not be
    // kept beyond this call.
    const auto findTemplate = [&templates](std::string_view name) -> std::shared_ptr<const engine::Template> {
        const auto found = templates.find(name);
        return found == templates.end() ? nullptr : found->second;
    };
    for (const std::string& name : sceneNames) {
        const ContentFile file = ReadFile(folder, "scenes/" + name + ".json");
        // Runs on the raw JSON before the scene is parsed, and needs the texts loaded above.
        CheckTextKeys(file, file.json, *content.strings);
        // Scenes are added in build order, so content.scenes[i] is the scene with build index i,
        // the number a level gives as sceneNum.
        content.scenes.push_back(engine::SceneAsset::Parse(file.json, name, file.shownName, registry, findTemplate));
    }

    // Settings are read by building a copy of everything once, so a wrong setting stops the game
    // here and not in the middle of a level.
    engine::TemplateBuilder builder(scene);
    // Templates are tried before the scenes, so a wrong setting in a template is reported for the
    // template itself and not first through a scene that uses it.
    for (const auto& [name, parsed] : templates) {
        builder.Check(*parsed);
    }
    for (const auto& asset : content.scenes) {
        builder.CheckScene(*asset);
    }
    return content;
}

}  // namespace Pellworth
