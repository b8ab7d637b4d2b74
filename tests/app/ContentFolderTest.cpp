// SPDX-License-Identifier: MIT
#include "app/ContentFolder.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/platform/TempFolder.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Template.hpp"
#include "run/GameComponents.hpp"
#include "support/ContentCopy.hpp"
#include "support/Fifo.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace Pellworth {
namespace {

using engine::JsonDocument;
using test::ContentCopy;

// A component with one setting, so templates can be checked for settings no component reads.
class Marker final : public engine::Component {
public:
    // Asking for "count" is what makes it a known setting. In the cases below the misspelt "cuont"
    // must be refused as unknown, and "count" given as a text must be refused for its type.
    void Deserialize(engine::SettingsReader& settings) override { settings.Read("count", count); }

    int count = 0;
};

// Erases from index `count` to the end, so `count` must not exceed the length of the list, or the
// start of the range would lie past its end. With 6, the entries at indexes 0 to 5 stay.
void KeepFirst(JsonDocument& list, std::ptrdiff_t count) { list.erase(list.begin() + count, list.end()); }

// `count` copies of one level object, all standing at one point.
JsonDocument Copies(std::size_t count, const char* object) {
    // Starts out as an array, so a count of zero gives an empty list and not a null value.
    JsonDocument list = JsonDocument::array();
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(JsonDocument::parse(object));
    }
    return list;
}

// Gate, obstacle and coin in their shortest accepted form: types as numbers and no rotation. Their
// points lie well inside the field, so a list of copies can be refused for its length but not for
// where its entries stand.
constexpr const char* kGate = R"({"position":[0,0,20],"type":3,"value":2})";
constexpr const char* kObstacle = R"({"position":[1,0,30],"type":5})";
constexpr const char* kCoin = R"({"position":[0,0,40]})";

// The level file written out and padded with spaces to exactly `bytes`.
void PadLevelTo(const ContentCopy& c, const std::string& relative, std::uintmax_t bytes) {
    // Spaces after the closing brace mean nothing to JSON, so the content stays the same and the
    // size of the file is the one thing that changes.
    std::string text = engine::test::TempFolder::ReadFile(c.path() / relative);
    // resize() cuts as well as pads, so `bytes` must be at least the length of the original text.
    // The callers pass the largest allowed file size, or one byte more.
    text.resize(static_cast<std::size_t>(bytes), ' ');
    c.Write(relative, text);
}

// Changes the coin template's root object and its collider, the first of its components.
void EditCoin(const ContentCopy& c, const std::function<void(JsonDocument& root, JsonDocument& collider)>& change) {
    c.Edit("templates/coin.json", [&change](JsonDocument& j) {
        // A copy: adding a field to the root moves what the root holds.
        JsonDocument collider = j["components"][0];
        // The callback gets the collider apart from the root, so a case can change either without
        // knowing where the collider sits in the list.
        change(j, collider);
        // Written back last, so the edited collider replaces whatever the callback may have left
        // in the root's own components[0].
        j["components"][0] = std::move(collider);
    });
}

struct GameScene {
    // Component types have to be registered before Load, because templates and scenes name them by
    // text and a name that is not registered is refused. Marker comes on top of the game's own
    // types, for the cases that inject it into the coin.
    GameScene() {
        RegisterGameComponents(scene.componentRegistry());
        scene.componentRegistry().Register<Marker>("Marker");
    }

    // Loads into this object's own scene, which also receives the catalogue as an asset. The tests
    // make a new GameScene for each load, so no load finds assets left behind by another.
    GameContent Load(const std::filesystem::path& folder) { return ContentFolder::Load(folder, scene); }

    engine::Scene scene;
};

// Loads the content and expects it refused at `file`'s `field`, with one message that names both
// and says what was expected (`mentions`).
void ExpectRefused(const ContentCopy& content, const std::string& file, const std::string& field,
                   const std::string& mentions) {
    GameScene game;
    try {
        game.Load(content.path());
        // Reached when Load returns without throwing. ADD_FAILURE records the failure and lets the
        // caller's loop go on to its next case.
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& error) {
        const std::string message = error.what();
        // Just the end of the path is compared, since the cases name files relative to the content
        // folder while the copy lies at a path of its own.
        EXPECT_TRUE(error.file().ends_with(file)) << error.file();
        EXPECT_EQ(error.field(), field) << message;
        EXPECT_NE(message.find(file), std::string::npos) << message;
        // find() matches an empty text at position 0, so this check and the one for `mentions` ask
        // nothing of a case that leaves the text empty. The comparison with error.field() above is
        // exact in either case.
        EXPECT_NE(message.find(field), std::string::npos) << message;
        EXPECT_FALSE(error.expectation().empty()) << message;
        EXPECT_NE(message.find(mentions), std::string::npos) << message;
    }
}

TEST(ContentFolder, ShippedContentLoads) {
    GameScene game;
    const GameContent content = game.Load(CONVOY_SOURCE_CONTENT_DIR);

    // ASSERT stops the test here, because the lines that follow look inside the catalogue.
    ASSERT_NE(content.prefabs, nullptr);
    EXPECT_GE(content.prefabs->levels.size(), ContentFolder::kMinimumLevelCount);
    // The catalogue holds one template for each obstacle type name, so adding a type calls for a
    // template as well.
    EXPECT_EQ(content.prefabs->obstacles.size(), kObstacleTypeNames.size());
    ASSERT_FALSE(content.scenes.empty());
    EXPECT_EQ(content.scenes.front()->name(), "Main");
    for (const auto& level : content.prefabs->levels) {
        SCOPED_TRACE(level->file);
        // A level's scene number is an index into the build list. Index 0 is the main scene, which
        // no level may use, so the valid numbers run from 1 to one less than the number of scenes.
        EXPECT_GE(level->sceneNum, 1);
        EXPECT_LT(level->sceneNum, static_cast<int>(content.scenes.size()));
    }
    // The main scene names the catalogue by this asset name.
    EXPECT_EQ(game.scene.assets().Find<PrefabsInfo>("catalogue"), content.prefabs);
    // The check builds copies and removes them again: nothing is left in the scene.
    EXPECT_EQ(game.scene.objectCount(), 0u);
}

// The edges of what the check allows, so a tightened check shows up here.
TEST(ContentFolder, AcceptsContentAtItsLimits) {
    // Each row changes a fresh content copy in a way that must still load. Many rows have a
    // partner among the refusals further down that goes one step further, so moving a bound
    // usually means changing both.
    const struct {
        const char* what;
        std::function<void(const ContentCopy&)> change;
    } cases[] = {
        {"exactly seven levels",
         [](const ContentCopy& c) { c.Edit("catalogue.json", [](JsonDocument& j) { KeepFirst(j["levels"], 7); }); }},
        {"positions on the field's border",
         [](const ContentCopy& c) {
             c.Edit("levels/level01.json", [](JsonDocument& j) {
                 // Two opposite corners of the field: x runs from -15 to 15 and z from -10 to 60,
                 // borders included. The refusals below step just past these same numbers.
                 j["homePosition"] = {-15, 0, -10};
                 j["finishPosition"] = {15, 3, 60};
             });
         }},
        {"types by number, no rotation, no lists",
         [](const ContentCopy& c) {
             c.Edit("levels/level01.json", [](JsonDocument& j) {
                 j["countChangers"] = JsonDocument::parse(R"([{"position":[0,0,20],"type":3,"value":2}])");
                 // The first mover crosses the whole width in a period of 1, and the second runs
                 // back to the near border at z -10 in a period of 30. Both are accepted, while a
                 // period of 0 is refused below.
                 j["obstacles"] = JsonDocument::parse(R"([{"position":[1,0,30],"type":5},
                     {"position":[-15,0,30],"type":3,"move":{"to":[15,0,30],"period":1}},
                     {"position":[0,0,30],"type":3,"move":{"to":[0,0,-10],"period":30}}])");
                 // Leaves the key out altogether, which is a different case from an empty list: a
                 // level without coins need not mention them.
                 j.erase("coinObjects");
             });
         }},
        {"the last level scene",
         [](const ContentCopy& c) { c.Edit("levels/level01.json", [](JsonDocument& j) { j["sceneNum"] = 5; }); }},
        {"a hint route on the field's corners, an idea, and an empty hint route",
         [](const ContentCopy& c) {
             c.Edit("levels/level01.json", [](JsonDocument& j) {
                 // Route points are pairs of x and z with no height, so these two are the near
                 // left and far right corners of the field. The coin route below uses the other
                 // two.
                 j["hintRoute"] = JsonDocument::parse("[[-15, -10], [15, 60]]");
                 j["idea"] = "draw to the finish";
                 j["lesson"] = std::string(ContentFolder::kMaxLessonLength, 'A');
                 j["hintHold"] = ContentFolder::kMaxHintHoldFrames;
                 j["coinRoute"] = JsonDocument::parse("[[-15, 60], [15, -10]]");
                 j["coinHold"] = ContentFolder::kMaxHintHoldFrames;
             });
             // An empty hint route is accepted too. It goes into the second level because the
             // first already carries a route in this case.
             c.Edit("levels/level02.json", [](JsonDocument& j) { j["hintRoute"] = JsonDocument::array(); });
         }},
        {"as many gates, obstacles and coins as a level may hold",
         [](const ContentCopy& c) {
             c.Edit("levels/level01.json", [](JsonDocument& j) {
                 // Every copy stands at the same point, so this also shows that overlapping
                 // objects are no reason to refuse a level.
                 j["countChangers"] = Copies(ContentFolder::kMaxLevelObjects, kGate);
                 j["obstacles"] = Copies(ContentFolder::kMaxLevelObjects, kObstacle);
                 j["coinObjects"] = Copies(ContentFolder::kMaxLevelObjects, kCoin);
             });
         }},
        {"heights, rotations, counts and gate values at their limits",
         [](const ContentCopy& c) {
             // The cap is raised along with the two car counts below, because a level that starts
             // with or needs more cars than the cap is refused.
             c.Edit("catalogue.json",
                    [](JsonDocument& j) { j["maxSpawnedCars"] = ContentFolder::kMaxSpawnedCarsLimit; });
             c.Edit("levels/level01.json", [](JsonDocument& j) {
                 j["startCarCount"] = ContentFolder::kMaxSpawnedCarsLimit;
                 j["needCarCount"] = ContentFolder::kMaxSpawnedCarsLimit;
                 // Height is bounded separately from x and z, and both of its limits are allowed.
                 // The coins below use them as plain numbers, -10 and 10.
                 j["homePosition"] = {0, ContentFolder::kFieldMinY, -5};
                 j["finishPosition"] = {0, ContentFolder::kFieldMaxY, 52};
                 j["coinObjects"] = JsonDocument::parse(R"([{"position":[0,-10,20]},{"position":[0,10,30]}])");
                 // Rounded by hand to four places, and a divide by zero, which takes every car.
                 j["countChangers"] = JsonDocument::parse(R"([
                     {"position":[0,0,20],"rotation":[0,0.7071,0,0.7071],"type":"plus","value":1000},
                     {"position":[0,0,25],"rotation":[0,-1,0,0],"type":"minus","value":-1000},
                     {"position":[0,0,30],"type":"devide","value":0}])");
                 // The end point of a move obeys the same height limit as a standing object, so y
                 // may reach 10 but go no further.
                 j["obstacles"] =
                     JsonDocument::parse(R"([{"position":[0,0,30],"type":3,"move":{"to":[0,10,40],"period":4}}])");
             });
         }},
        {"template placements and a collider box at their limits",
         [](const ContentCopy& c) {
             EditCoin(c, [](JsonDocument& root, JsonDocument& collider) {
                 // Each bound is tried with both signs, since a check that looked at the upper
                 // side alone would let large negative values through.
                 root["position"] = {engine::Template::kMaxPosition, -engine::Template::kMaxPosition, 0};
                 // A negative scale is accepted as long as its size lies within the limits, so the
                 // smallest allowed scale is tried here with a minus sign.
                 root["children"][0]["scale"] = {engine::Template::kMaxScale, -engine::Template::kMinScale, 1};
                 root["euler"] = {engine::Template::kMaxEulerDegrees, -engine::Template::kMaxEulerDegrees, 0};
                 collider["center"] = {engine::BoxCollider::kMaxExtent, -engine::BoxCollider::kMaxExtent, 0};
                 // A collider may be flat, with a size of zero along an axis. A template's scale
                 // may not, as a refusal below shows.
                 collider["size"] = {engine::BoxCollider::kMaxExtent, 0, 1};
             });
         }},
        {"a level file as large as a file may be",
         [](const ContentCopy& c) { PadLevelTo(c, "levels/level01.json", engine::Json::kMaxFileBytes); }},
        {"a level file that is a link to a regular file",
         [](const ContentCopy& c) {
             // The file moves aside first so that its name is free for the link. The link's target
             // is read relative to the folder the link lies in, which is why it is "first.json"
             // and not "levels/first.json".
             std::filesystem::rename(c.path() / "levels/level01.json", c.path() / "levels/first.json");
             std::filesystem::create_symlink("first.json", c.path() / "levels/level01.json");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps one case's edit from reaching the next. The change must
        // be made before Load, which reads the folder as it finds it.
        const ContentCopy content;
        c.change(content);
        GameScene game;
        EXPECT_NO_THROW(game.Load(content.path()));
    }
}

// One way to damage a content copy, with the file and field the refusal must name. The wording of
// the message is left open here; the tables further down also ask for a particular text.
struct BrokenCase {
    const char* what;
    std::function<void(const ContentCopy&)> change;
    const char* file;   // relative to the content folder
    const char* field;  // empty: the file as a whole
};

// The third level, given two obstacles of its own first so a case can break either of them.
void EditLevel(const ContentCopy& c, const std::function<void(JsonDocument&)>& change) {
    c.Edit("levels/level03.json", [&](JsonDocument& j) {
        // Replaces the whole list, so obstacles[0] and obstacles[1] are known whatever the level
        // ships with. Gates and coins are not replaced, so cases that touch countChangers[0] or
        // coinObjects[0] build on the file's own entries.
        j["obstacles"] = JsonDocument::parse(R"([{"position":[-2,0,25],"rotation":[0,0,0,1],"type":"cone"},
                                                 {"position":[2,0,25],"rotation":[0,0,0,1],"type":"poddon"}])");
        change(j);
    });
}

void EditCatalogue(const ContentCopy& c, const std::function<void(JsonDocument&)>& change) {
    c.Edit("catalogue.json", change);
}

// Puts these components first on the coin, before the ones it has.
void SetCoinComponents(const ContentCopy& c, const char* components) {
    c.Edit("templates/coin.json", [components](JsonDocument& j) {
        // The injected components lead the list, so a single one gets index 0, which is the
        // components[0] its cases expect to see named. The coin's own components stay and move up
        // behind it.
        JsonDocument first = JsonDocument::parse(components);
        for (const auto& own : j["components"]) {
            first.push_back(own);
        }
        j["components"] = first;
    });
}

// Every one of these stops the game before it starts, with one message that tells the author which
// file and which field to fix.
TEST(ContentFolder, RefusesBrokenContentNamingFileAndField) {
    // Fields are written as a path from the top of the file: "countChangers[0].colour" is the key
    // `colour` in the first gate. A field that is absent is named by the path it would have had,
    // as with needCarCount.
    const BrokenCase cases[] = {
        {"missing level file", [](const ContentCopy& c) { c.Remove("levels/level03.json"); }, "levels/level03.json",
         ""},
        {"missing scene file", [](const ContentCopy& c) { c.Remove("scenes/Level2.json"); }, "scenes/Level2.json", ""},
        {"missing build list", [](const ContentCopy& c) { c.Remove("build.json"); }, "build.json", ""},
        {"missing catalogue", [](const ContentCopy& c) { c.Remove("catalogue.json"); }, "catalogue.json", ""},
        {"invalid JSON in a level",
         [](const ContentCopy& c) { c.Write("levels/level03.json", R"({"startCarCount": 1,)"); }, "levels/level03.json",
         ""},
        {"invalid JSON in a template", [](const ContentCopy& c) { c.Write("templates/home.json", "{name: Home}"); },
         "templates/home.json", ""},
        {"a level that is not an object", [](const ContentCopy& c) { c.Write("levels/level03.json", "[]"); },
         "levels/level03.json", ""},

        {"unknown level field", [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["speed"] = 3; }); },
         "levels/level03.json", "speed"},
        {"unknown gate field",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["colour"] = "red"; }); },
         "levels/level03.json", "countChangers[0].colour"},
        {"unknown catalogue field",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { j["truck"] = "car"; }); }, "catalogue.json",
         "truck"},
        {"missing level field",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j.erase("needCarCount"); }); },
         "levels/level03.json", "needCarCount"},
        {"missing catalogue field",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { j.erase("coin"); }); }, "catalogue.json",
         "coin"},

        {"car count as text",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["startCarCount"] = "two"; }); },
         "levels/level03.json", "startCarCount"},
        {"negative car count",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["needCarCount"] = -1; }); },
         "levels/level03.json", "needCarCount"},
        {"a demand beyond the spawn cap",
         [](const ContentCopy& c) {
             // Neither number is wrong by itself: a cap of 16 is allowed, and 17 cars would be
             // fine under a higher cap. The refusal must name the level, not the catalogue.
             EditCatalogue(c, [](JsonDocument& j) { j["maxSpawnedCars"] = 16; });
             EditLevel(c, [](JsonDocument& j) { j["needCarCount"] = 17; });
         },
         "levels/level03.json", "needCarCount"},
        {"a gate template without its view",
         [](const ContentCopy& c) {
             // The template is still valid JSON but no longer serves as a gate. The blame falls on
             // the catalogue entry that names it, so the expected file is catalogue.json although
             // the edit was made elsewhere.
             c.Edit("templates/countChanger.json", [](JsonDocument& j) { j["components"] = JsonDocument::array(); });
         },
         "catalogue.json", "countChanger"},
        {"a spawn cap of zero",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { j["maxSpawnedCars"] = 0; }); },
         "catalogue.json", "maxSpawnedCars"},
        {"vector of two",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) {
                                        // A position needs three numbers, unlike a route point,
                                        // which takes two.
                                        j["homePosition"] = {0, 0};
                                    }); },
         "levels/level03.json", "homePosition"},
        {"unknown gate type",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["type"] = "times"; }); },
         "levels/level03.json", "countChangers[0].type"},
        {"gate type out of range",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["type"] = 4; }); },
         "levels/level03.json", "countChangers[0].type"},
        {"fractional gate value",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["value"] = 1.5; }); },
         "levels/level03.json", "countChangers[0].value"},
        {"unknown obstacle type",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["obstacles"][1]["type"] = "rock"; }); },
         "levels/level03.json", "obstacles[1].type"},
        {"zero rotation",
         [](const ContentCopy& c) {
             // A rotation of length zero cannot be scaled to unit length, so it stands for no turn
             // at all.
             EditLevel(c, [](JsonDocument& j) { j["obstacles"][0]["rotation"] = {0, 0, 0, 0}; });
         },
         "levels/level03.json", "obstacles[0].rotation"},
        {"coin list as an object",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["coinObjects"] = JsonDocument::object(); }); },
         "levels/level03.json", "coinObjects"},
        {"level path as a number",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { j["levels"][2] = 3; }); }, "catalogue.json",
         "levels[2]"},

        {"six levels",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { KeepFirst(j["levels"], 6); }); },
         "catalogue.json", "levels"},
        {"five obstacle templates",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { KeepFirst(j["obstacles"], 5); }); },
         "catalogue.json", "obstacles"},
        {"seven obstacle templates",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { j["obstacles"].push_back("cone"); }); },
         "catalogue.json", "obstacles"},
        {"unknown template name",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { j["car"] = "truck"; }); }, "catalogue.json",
         "car"},
        {"obstacle template file missing", [](const ContentCopy& c) { c.Remove("templates/cone.json"); },
         "catalogue.json", "obstacles[3]"},

        {"scene number past the build list",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["sceneNum"] = 6; }); }, "levels/level03.json",
         "sceneNum"},
        {"the main scene as a level scene",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["sceneNum"] = 0; }); }, "levels/level03.json",
         "sceneNum"},
        {"negative scene number",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["sceneNum"] = -1; }); }, "levels/level03.json",
         "sceneNum"},

        {"home left of the field",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) {
                                        // This case and the next three each step past one side of
                                        // the field while the other coordinates stay valid: x
                                        // -15.5 against -15, z 60.5 against 60, z -10.25 against
                                        // -10 and x 16 against 15.
                                        j["homePosition"] = {-15.5, 0, 0};
                                    }); },
         "levels/level03.json", "homePosition"},
        {"finish past the far end",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) {
                                        j["finishPosition"] = {0, 0, 60.5};
                                    }); },
         "levels/level03.json", "finishPosition"},
        {"coin behind the start",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["coinObjects"][0]["position"] = {0, 0, -10.25}; });
         },
         "levels/level03.json", "coinObjects[0].position"},
        {"obstacle right of the field",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["obstacles"][1]["position"] = {16, 0, 30}; });
         },
         "levels/level03.json", "obstacles[1].position"},

        {"hint route point off the field",
         [](const ContentCopy& c) {
             // The first point is valid and the second has z 61 against a limit of 60, so the
             // refusal must carry index 1 and not just the name of the route.
             EditLevel(c, [](JsonDocument& j) { j["hintRoute"] = JsonDocument::parse("[[0, 5], [0, 61]]"); });
         },
         "levels/level03.json", "hintRoute[1]"},
        {"hint route point of three numbers",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["hintRoute"] = JsonDocument::parse("[[0, 0, 5]]"); });
         },
         "levels/level03.json", "hintRoute[0]"},
        {"hint route as an object",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["hintRoute"] = JsonDocument::object(); }); },
         "levels/level03.json", "hintRoute"},
        {"idea as a number", [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["idea"] = 4; }); },
         "levels/level03.json", "idea"},
        {"a lesson too long for one line",
         [](const ContentCopy& c) {
             // One character more than the accepted case above, which uses exactly the longest
             // length.
             EditLevel(c, [](JsonDocument& j) { j["lesson"] = std::string(ContentFolder::kMaxLessonLength + 1, 'A'); });
         },
         "levels/level03.json", "lesson"},
        {"coin route point off the field",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["coinRoute"] = JsonDocument::parse("[[0, 5], [16, 20]]"); });
         },
         "levels/level03.json", "coinRoute[1]"},
        {"coin route as a number",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["coinRoute"] = 3; }); }, "levels/level03.json",
         "coinRoute"},
        {"a coin route's hold past ten seconds",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["coinHold"] = ContentFolder::kMaxHintHoldFrames + 1; });
         },
         "levels/level03.json", "coinHold"},
        {"a hint hold past ten seconds",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["hintHold"] = ContentFolder::kMaxHintHoldFrames + 1; });
         },
         "levels/level03.json", "hintHold"},
        {"a moving obstacle whose round trip takes no time",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) {
                 // The end point lies on the field, so the period of zero is the one thing wrong.
                 // A round trip that takes no time leaves no way to say where the obstacle is at a
                 // given moment.
                 j["obstacles"][0]["move"] = JsonDocument::parse(R"({"to":[2,0,25],"period":0})");
             });
         },
         "levels/level03.json", "obstacles[0].move.period"},
        {"a moving obstacle going off the field",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) {
                 // The obstacle's own position is valid, but x 20 at the end of its move is past
                 // 15. The error must point at `to`, so the move's end is checked as well as its
                 // start.
                 j["obstacles"][1]["move"] = JsonDocument::parse(R"({"to":[20,0,25],"period":4})");
             });
         },
         "levels/level03.json", "obstacles[1].move.to"},
        {"a moving obstacle with an unknown field",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) {
                 j["obstacles"][1]["move"] = JsonDocument::parse(R"({"to":[2,0,25],"period":4,"speed":2})");
             });
         },
         "levels/level03.json", "obstacles[1].move.speed"},

        {"a finish high above the road",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) {
                                        // x and z are well inside the field, so the height alone
                                        // has to be caught. 1e16 is an ordinary finite float,
                                        // which means a test for infinity would not notice it.
                                        j["finishPosition"] = {0, 1e16, 52};
                                    }); },
         "levels/level03.json", "finishPosition"},
        {"a coin below the ground",
         [](const ContentCopy& c) {
             // Half a unit below the lowest accepted height of -10.
             EditLevel(c, [](JsonDocument& j) { j["coinObjects"][0]["position"] = {0, -10.5, 20}; });
         },
         "levels/level03.json", "coinObjects[0].position"},
        {"a gate lifted off the road",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["position"][1] = 11; }); },
         "levels/level03.json", "countChangers[0].position"},
        {"a home far above the road",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) {
                                        j["homePosition"] = {0, 1e9, 0};
                                    }); },
         "levels/level03.json", "homePosition"},
        {"a moving obstacle flying away",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) {
                 j["obstacles"][0]["move"] = JsonDocument::parse(R"({"to":[2,1e20,25],"period":4})");
             });
         },
         "levels/level03.json", "obstacles[0].move.to"},
        {"a rotation twice the unit length",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["obstacles"][1]["rotation"] = {0, 0, 0, 2}; });
         },
         "levels/level03.json", "obstacles[1].rotation"},
        {"a rotation a little short of unit length",
         [](const ContentCopy& c) {
             // Twice 0.7 squared is 0.98, a length of about 0.99, which is refused. The
             // hand-rounded 0.7071 accepted above gives 0.99998, so the tolerance lies between the
             // two.
             EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["rotation"] = {0, 0.7, 0, 0.7}; });
         },
         "levels/level03.json", "countChangers[0].rotation"},
        {"a rotation of huge numbers",
         [](const ContentCopy& c) {
             // Each number fits in a float, but its square of 1e60 does not, as a float ends at
             // about 3.4e38. The case covers a length whose computation can overflow.
             EditLevel(c, [](JsonDocument& j) { j["obstacles"][0]["rotation"] = {1e30, 0, 0, 1e30}; });
         },
         "levels/level03.json", "obstacles[0].rotation"},
        {"a gate adding a million",
         [](const ContentCopy& c) {
             // Gate values may run from -1000 to 1000, both accepted above. This case is far past
             // the upper end and the next one is a single step past the lower.
             EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["value"] = 1'000'000; });
         },
         "levels/level03.json", "countChangers[0].value"},
        {"a gate taking 1001",
         [](const ContentCopy& c) { EditLevel(c, [](JsonDocument& j) { j["countChangers"][0]["value"] = -1001; }); },
         "levels/level03.json", "countChangers[0].value"},
        {"a start beyond the spawn cap",
         [](const ContentCopy& c) {
             // The same cap of 16 as for the demand, now against the starting cars: 17 is refused
             // and the level's startCarCount is named.
             EditCatalogue(c, [](JsonDocument& j) { j["maxSpawnedCars"] = 16; });
             EditLevel(c, [](JsonDocument& j) { j["startCarCount"] = 17; });
         },
         "levels/level03.json", "startCarCount"},
        {"a spawn cap of a million",
         [](const ContentCopy& c) { EditCatalogue(c, [](JsonDocument& j) { j["maxSpawnedCars"] = 1'000'000; }); },
         "catalogue.json", "maxSpawnedCars"},

        {"a template scaled by 1e18",
         [](const ContentCopy& c) {
             EditCoin(c, [](JsonDocument& root, JsonDocument&) { root["scale"] = {1e18, 1, 1}; });
         },
         "templates/coin.json", "scale"},
        {"a template scaled flat",
         [](const ContentCopy& c) {
             // A zero along one axis would squash the object flat, and a scale of zero cannot be
             // undone by dividing.
             EditCoin(c, [](JsonDocument& root, JsonDocument&) { root["scale"] = {1, 0, 1}; });
         },
         "templates/coin.json", "scale"},
        {"a template child scaled to a speck",
         [](const ContentCopy& c) {
             // The fault sits in a child, so the path must lead there through children[0]. The
             // value 1e-4 is positive but smaller than the least scale allowed.
             EditCoin(c, [](JsonDocument& root, JsonDocument&) { root["children"][0]["scale"] = {1e-4, 1, 1}; });
         },
         "templates/coin.json", "children[0].scale"},
        {"a template placed past the bound",
         [](const ContentCopy& c) {
             // Half a unit past the position bound, where a float still holds the value exactly.
             EditCoin(c, [](JsonDocument& root, JsonDocument&) { root["position"] = {0, 10'000.5, 0}; });
         },
         "templates/coin.json", "position"},
        {"a template placed past a float's range",
         [](const ContentCopy& c) {
             // 1e300 is a valid double but lies beyond a float's largest value of about 3.4e38, so
             // the number has to be refused rather than narrowed.
             EditCoin(c, [](JsonDocument& root, JsonDocument&) { root["position"] = {1e300, 0, 0}; });
         },
         "templates/coin.json", "position"},
        {"a template turned by huge angles",
         [](const ContentCopy& c) {
             EditCoin(c, [](JsonDocument& root, JsonDocument&) { root["euler"] = {0, 1e39, 0}; });
         },
         "templates/coin.json", "euler"},
        {"a template turned by a rotation that is not unit",
         [](const ContentCopy& c) {
             // Templates can be turned by `euler` or by `rotation`. The second has to be of unit
             // length, just as in a level, and this one has length 3.
             EditCoin(c, [](JsonDocument& root, JsonDocument&) { root["rotation"] = {0, 0, 0, 3}; });
         },
         "templates/coin.json", "rotation"},
        {"a collider larger than the bound",
         [](const ContentCopy& c) {
             EditCoin(c, [](JsonDocument&, JsonDocument& collider) { collider["size"] = {1e30, 1, 1}; });
         },
         "templates/coin.json", "components[0].size"},
        {"a collider centred far from its object",
         [](const ContentCopy& c) {
             // The centre is bounded in both directions, so half a unit past -1000 is refused just
             // as a large positive offset would be.
             EditCoin(c, [](JsonDocument&, JsonDocument& collider) { collider["center"] = {0, -1000.5, 0}; });
         },
         "templates/coin.json", "components[0].center"},
        {"a collider size past a float's range",
         [](const ContentCopy& c) {
             EditCoin(c, [](JsonDocument&, JsonDocument& collider) { collider["size"] = {1, 1e300, 1}; });
         },
         "templates/coin.json", "components[0].size"},
        {"a scene object scaled by 1e18",
         [](const ContentCopy& c) {
             // Objects in a scene file keep the same scale limits as templates, and the error then
             // names the scene file with a path starting at objects[0].
             c.Edit("scenes/Level2.json", [](JsonDocument& j) { j["objects"][0]["scale"] = {1, 1, 1e18}; });
         },
         "scenes/Level2.json", "objects[0].scale"},

        {"unknown component type in a template",
         [](const ContentCopy& c) { SetCoinComponents(c, R"([{"type":"Spinner"}])"); }, "templates/coin.json",
         "components[0].type"},
        {"unknown setting in a template",
         [](const ContentCopy& c) { SetCoinComponents(c, R"([{"type":"Marker","cuont":3}])"); }, "templates/coin.json",
         "components[0].cuont"},
        {"setting of the wrong type in a template",
         [](const ContentCopy& c) { SetCoinComponents(c, R"([{"type":"Marker","count":"three"}])"); },
         "templates/coin.json", "components[0].count"},
        {"main scene names no known catalogue",
         [](const ContentCopy& c) {
             // The main scene finds the catalogue by its asset name, which is "catalogue". A near
             // miss has to be reported at the setting that holds it.
             c.Edit("scenes/Main.json",
                    [](JsonDocument& j) { j["objects"][0]["components"][0]["prefabs"] = "catalog"; });
         },
         "scenes/Main.json", "objects[0].components[0].prefabs"},
        // Without these the game has nothing to start from; it must not get as far as its first frame.
        {"main scene without the catalogue",
         [](const ContentCopy& c) {
             c.Edit("scenes/Main.json", [](JsonDocument& j) { j["objects"][0]["components"][0].erase("prefabs"); });
         },
         "scenes/Main.json", "objects[0].components[0].prefabs"},
        {"main scene without the canvas",
         [](const ContentCopy& c) {
             c.Edit("scenes/Main.json", [](JsonDocument& j) { j["objects"][0]["components"][0].erase("canvas"); });
         },
         "scenes/Main.json", "objects[0].components[0].canvas"},
        {"canvas path naming nothing",
         [](const ContentCopy& c) {
             // The setting is present and is a text, so its type is fine. What must be refused is
             // a path that leads to no object.
             c.Edit("scenes/Main.json",
                    [](JsonDocument& j) { j["objects"][0]["components"][0]["canvas"] = "Canvass"; });
         },
         "scenes/Main.json", "objects[0].components[0].canvas"},
        {"build list not starting with the main scene",
         [](const ContentCopy& c) {
             // Swapping the first two entries leaves the same scenes in the list, so the order
             // alone is wrong: the main scene has to be at index 0.
             c.Edit("build.json", [](JsonDocument& j) { std::swap(j["scenes"][0], j["scenes"][1]); });
         },
         "build.json", "scenes[0]"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy content;
        c.change(content);
        ExpectRefused(content, c.file, c.field, "");
    }
}

// The game's shapes and effects are named by templates; a name that is none of them is refused
// with the list of those there are, the game's own among them.
TEST(ContentFolder, RefusesAShapeOrEffectThatIsNoneOfTheGamesListingThoseThereAre) {
    // Here the message matters as well as the place. `mentions` is a valid name that the listing
    // must contain, and for the effect it includes the quotation marks around the name.
    const struct {
        const char* what;
        const char* file;
        std::size_t child;  // whose first component names it
        const char* key;
        const char* value;
        const char* field;
        const char* mentions;
    } cases[] = {
        {"a cone of no shape", "templates/cone.json", 0, "mesh", "spaceship", "children[0].components[0].mesh",
         "wood_pile"},
        {"a car's fire of no effect", "templates/car.json", 1, "effect", "smoke", "children[1].components[0].effect",
         "\"sparkle\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy content;
        // Overwrites a single value and leaves the rest of the component as it was. The path used
        // here must agree with the one spelled out in `field`: child 1 and key "effect" correspond
        // to children[1].components[0].effect.
        content.Edit(c.file, [&c](JsonDocument& j) { j["children"][c.child]["components"][0][c.key] = c.value; });
        ExpectRefused(content, c.file, c.field, c.mentions);
    }
}

// The shipped garage: the starting car free, then prices that climb to most of the levels' coins.
TEST(ContentFolder, TheGarageSellsCarsFromTheStartingOneUp) {
    GameScene game;
    // The loaded GameContent is a temporary that ends with this statement, so the garage pointer
    // is copied out of it for use below.
    const auto garage = game.Load(CONVOY_SOURCE_CONTENT_DIR).prefabs->garage;
    // An ASSERT, since front() and the loop below need items to look at.
    ASSERT_GE(garage->items.size(), 8u);
    EXPECT_EQ(garage->items.front().price, 0);
    // Starts at 1 because each price is compared with the one before it. Prices must rise
    // strictly, so two cars at the same price fail as well.
    for (std::size_t i = 1; i < garage->items.size(); ++i) {
        EXPECT_GT(garage->items[i].price, garage->items[i - 1].price) << garage->items[i].name;
    }
}

TEST(ContentFolder, RefusesABrokenGarageNamingTheCarTheFieldAndTheRange) {
    // Builds the edit for one field of one item, by default items[2]. The returned function
    // captures by value because it runs after this call has ended and its parameters are gone; the
    // inner one may use references, as it is used up within the Edit call.
    const auto editItem = [](const char* field, JsonDocument value, const int item = 2) {
        return [=](const ContentCopy& c) {
            c.Edit("garage.json", [&](JsonDocument& j) { j["items"][item][field] = value; });
        };
    };
    // Item 0 follows a rule of its own: a price of 10 is fine for a later car but refused for the
    // starting one, which must cost 0. The other price cases sit on both sides of the range from 1
    // to 1000000, and the long name has 15 characters against the 12 allowed.
    const struct {
        const char* what;
        std::function<void(const ContentCopy&)> change;
        const char* field;
        const char* expectation;
    } cases[] = {
        {"a body that is no car", editItem("body", "car_boat"), "items[2].body", "car_pickup"},
        {"a negative price", editItem("price", -5), "items[2].price", "from 1 to 1000000"},
        {"a price past the bound", editItem("price", 1000001), "items[2].price", "from 1 to 1000000"},
        {"a starting car that costs", editItem("price", 10, 0), "items[0].price", "expected 0"},
        {"a paint that is no colour", editItem("paint", "red"), "items[2].paint", "#RRGGBB"},
        {"a name too long to show", editItem("name", "A VERY LONG CAR"), "items[2].name", "1 to 12 characters"},
        {"no items", [](const ContentCopy& c) { c.Write("garage.json", R"({"items": []})"); }, "items", "1 to 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy content;
        c.change(content);
        ExpectRefused(content, "garage.json", c.field, c.expectation);
    }
}

// The bounds that keep a wrong file from crashing the start, stalling every frame or filling
// memory: each stops the game with one message naming file, field and the bound.
TEST(ContentFolder, RefusesContentPastItsBoundsNamingTheBound) {
    const struct {
        const char* what;
        std::function<void(const ContentCopy&)> change;
        const char* file;
        // A std::string, unlike the other texts, because the nested scene case below puts its path
        // together at run time.
        std::string field;
        const char* mentions;
    } cases[] = {
        {"257 gates",
         [](const ContentCopy& c) {
             // One more than the 256 gates the accepted case uses.
             EditLevel(
                 c, [](JsonDocument& j) { j["countChangers"] = Copies(ContentFolder::kMaxLevelObjects + 1, kGate); });
         },
         "levels/level03.json", "countChangers", "at most 256 gates"},
        {"10,000 obstacles at one point",
         [](const ContentCopy& c) {
             EditLevel(c, [](JsonDocument& j) { j["obstacles"] = Copies(10'000, kObstacle); });
         },
         "levels/level03.json", "obstacles", "at most 256 obstacles"},
        {"100,000 coins at one point, written compactly",
         [](const ContentCopy& c) {
             // Parsed and written by hand so that the text comes out compact. A coin then takes
             // about 22 bytes with its comma, so 100,000 of them make some 2.2 MB, under the 4 MiB
             // file limit. That way the limit on coins has to catch it and not the limit on size.
             JsonDocument level =
                 engine::Json::Parse(engine::test::TempFolder::ReadFile(c.path() / "levels/level03.json"));
             level["coinObjects"] = Copies(100'000, kCoin);
             c.Write("levels/level03.json", level.dump());
         },
         "levels/level03.json", "coinObjects", "at most 256 coins"},
        {"a level file one byte too large",
         [](const ContentCopy& c) { PadLevelTo(c, "levels/level03.json", engine::Json::kMaxFileBytes + 1); },
         "levels/level03.json", "", "a file of at most 4 MiB"},
        {"a level nested 100,000 deep",
         [](const ContentCopy& c) {
             // The brackets come to about 200 KB, well within the file size limit, so it is the
             // depth that must stop this file. Without a bound, a reader that calls itself for
             // each level could run out of stack.
             c.Write("levels/level03.json",
                     R"({"startCarCount":1,"x":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
         },
         "levels/level03.json", "", "nested deeper than 64 levels"},
        {"a scene's children nested past the bound",
         [](const ContentCopy& c) {
             c.Edit("scenes/Level2.json", [](JsonDocument& j) {
                 // With the bound at 16, this leaf and the 15 links wrapped around it by the loop
                 // make a chain of 16 objects, built from the innermost outwards.
                 JsonDocument node = {{"name", "Leaf"}};
                 for (int i = 1; i < engine::Template::kMaxChildDepth; ++i) {
                     node = {{"name", "Link"}, {"children", JsonDocument::array({std::move(node)})}};
                 }
                 // The chain hangs below children[0], which is already one level down, so its last
                 // object sits at level 17, one too deep. The JSON nesting stays below 64, so the
                 // limit on children must answer and not the general one.
                 j["objects"][0]["children"][0]["children"] = JsonDocument::array({std::move(node)});
             });
         },
         "scenes/Level2.json",
         [] {
             // Walks 16 children down from objects[0] and then names that object's own `children`
             // list, the first one that goes past the bound. A change to kMaxChildDepth moves this
             // path along, but the 16 in the expected message has to be changed by hand.
             std::string field = "objects[0]";
             for (int i = 0; i < engine::Template::kMaxChildDepth; ++i) {
                 field += ".children[0]";
             }
             return field + ".children";
         }(),
         "at most 16 levels deep"},
        {"a folder in place of a level file",
         [](const ContentCopy& c) {
             // The file has to go first, since a folder cannot be created under a name that is
             // taken.
             c.Remove("levels/level03.json");
             std::filesystem::create_directory(c.path() / "levels/level03.json");
         },
         "levels/level03.json", "", "a regular file, not a folder"},
        {"a folder in place of a template",
         [](const ContentCopy& c) {
             c.Remove("templates/coin.json");
             std::filesystem::create_directory(c.path() / "templates/coin.json");
         },
         "templates/coin.json", "", "a regular file, not a folder"},
        {"a device in place of the build list",
         [](const ContentCopy& c) {
             c.Remove("build.json");
             // Reading /dev/zero never comes to an end, so the kind of file has to be checked
             // before its content is read. A link by itself is allowed, as the accepted case above
             // shows; what counts is what it leads to.
             std::filesystem::create_symlink("/dev/zero", c.path() / "build.json");
         },
         "build.json", "", "a regular file, not a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy content;
        c.change(content);
        ExpectRefused(content, c.file, c.field, c.mentions);
    }
}

// Opening a FIFO to read waits for a writer, which would hold up the start for ever; the check
// refuses it without opening it.
TEST(ContentFolder, RefusesAFifoInPlaceOfAContentFileWithoutOpeningIt) {
    // A level, a template, the catalogue and a scene, so the check is tried on four kinds of
    // content file and not on just one of them.
    for (const char* relative :
         {"levels/level03.json", "templates/coin.json", "catalogue.json", "scenes/Level2.json"}) {
        SCOPED_TRACE(relative);
        const ContentCopy content;
        // Declared after the copy and therefore destroyed before it, while the folder that holds
        // it still exists.
        const test::Fifo fifo(content.path() / relative);
        GameScene game;
        try {
            game.Load(content.path());
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_TRUE(error.file().ends_with(relative)) << error.file();
            EXPECT_EQ(error.field(), "");
            EXPECT_NE(error.expectation().find("a regular file, not a FIFO"), std::string::npos) << error.what();
        }
        // Asked separately because the right message alone would not show it: a loader could open
        // the pipe first and still go on to refuse it.
        EXPECT_FALSE(fifo.opened());
    }
}

TEST(ContentFolder, ShippedStringsSpeakEveryLanguageAndNameTheSceneKeys) {
    GameScene game;
    const GameContent content = game.Load(CONVOY_SOURCE_CONTENT_DIR);
    ASSERT_NE(content.strings, nullptr);
    // The shipped content must have a file for every language the game lists. Loading does not
    // insist on that, since a language without a file is just left out, so this is where a lost
    // one would show up.
    EXPECT_EQ(content.strings->Languages().size(), std::size(Strings::kLanguages));
    EXPECT_EQ(content.strings->Get("level.complete"), "LEVEL COMPLETE");
    // Every level's lesson has its texts.
    for (const auto& level : content.prefabs->levels) {
        SCOPED_TRACE(level->file);
        // German stands in for the translations here. A lesson that comes back unchanged counts as
        // having no German text, so a German text spelt exactly like the lesson would fail too.
        content.strings->SetLanguage("de");
        // Levels may go without a lesson, and those have nothing to look up.
        if (!level->lesson.empty()) {
            EXPECT_NE(content.strings->Translated("lesson.", level->lesson), level->lesson);
        }
    }
}

TEST(ContentFolder, RefusesABrokenStringsFileNamingFileAndKey) {
    struct Case {
        const char* name;
        std::function<void(const ContentCopy&)> damage;
        const char* file;
        const char* field;
        const char* mentions;
    };
    const Case cases[] = {
        {"not an object", [](const ContentCopy& c) { c.Write("strings/de.json", "[1]"); }, "strings/de.json", "",
         "object"},
        {"a key English lacks",
         [](const ContentCopy& c) { c.Edit("strings/de.json", [](JsonDocument& j) { j["level.bogus"] = "X"; }); },
         "strings/de.json", "level.bogus", "unknown key"},
        {"a placeholder dropped",
         [](const ContentCopy& c) { c.Edit("strings/pl.json", [](JsonDocument& j) { j["hud.level"] = "Poziom"; }); },
         "strings/pl.json", "hud.level", "{0}"},
        {"not a text",
         [](const ContentCopy& c) { c.Edit("strings/ru.json", [](JsonDocument& j) { j["menu.back"] = 3; }); },
         "strings/ru.json", "menu.back", "a text"},
        {"a badly shaped key",
         [](const ContentCopy& c) { c.Edit("strings/en.json", [](JsonDocument& j) { j["Menu Back"] = "BACK"; }); },
         "strings/en.json", "Menu Back", "small letters"},
        {"no English", [](const ContentCopy& c) { c.Remove("strings/en.json"); }, "strings/en.json", "", ""},
        {"a scene key English lacks",
         [](const ContentCopy& c) {
             // Taking the key out of English alone would leave it in the other files, where a key
             // that English lacks is refused in its own right. It is removed from all of them, so
             // the main scene's use of @pause.paused is the fault that remains.
             c.Edit("strings/en.json", [](JsonDocument& j) { j.erase("pause.paused"); });
             // These ten codes have to cover every shipped language besides English. A new
             // language file that holds this key must be added here, or the load would be refused
             // at that file instead of at the scene.
             for (const char* code : {"de", "es", "fr", "it", "pt-BR", "pl", "tr", "ru", "uk", "nl"}) {
                 c.Edit(std::string("strings/") + code + ".json", [](JsonDocument& j) { j.erase("pause.paused"); });
             }
         },
         "scenes/Main.json", "@pause.paused", "strings/en.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ContentCopy content;
        c.damage(content);
        ExpectRefused(content, c.file, c.field, c.mentions);
    }
}

TEST(ContentFolder, ALanguageWithoutAFileIsNotOffered) {
    const ContentCopy content;
    // Unlike English, whose missing file is refused above, another language may be absent. The
    // content still loads and that language alone drops out, while German stays available.
    content.Remove("strings/nl.json");
    GameScene game;
    const GameContent loaded = game.Load(content.path());
    EXPECT_FALSE(loaded.strings->Speaks("nl"));
    EXPECT_TRUE(loaded.strings->Speaks("de"));
}

}  // namespace
}  // namespace Pellworth
