// SPDX-License-Identifier: MIT
#include "engine/scene/Template.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/TemplateBuilder.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

// A component with a few settings of each kind the content uses, and a note of what it saw on waking.
class Booster final : public Component {
public:
    // The initial values double as expected results: the Booster on Fire in kCar gives no
    // settings, so a copy of it must still read 1.0 here.
    float speed = 1.0f;
    std::string label = "plain";
    Ref<GameObject> fire;
    // Both references are written as object paths in the content, but this one ends at a Booster
    // on the named object, while fire ends at the object itself.
    Ref<Booster> partner;

    int awakeCalls = 0;
    // Starts at -1 on each axis so that a component which never woke can't be mistaken for one
    // that woke at the origin or at a position the tests ask for.
    Vector3 positionAtAwake{-1.0f};
    // Records whether fire was already resolved when Awake ran; checking the reference after
    // Instantiate returns could not show that order.
    bool fireKnownAtAwake = false;

    // Each read leaves its field alone when the setting is absent, which is how defaults survive.
    // The names read here are also the full set the component accepts: a misspelt "speeed" is
    // expected to fail as a content error, so a new field needs its own read before content can
    // use it.
    void Deserialize(SettingsReader& settings) override {
        settings.Read("speed", speed);
        settings.Read("label", label);
        settings.Read("fire", fire);
        settings.ReadComponent("partner", partner);
    }

protected:
    // Counts calls rather than setting a flag, so the tests can tell waking once from waking
    // twice, and notes the world position at that moment.
    void Awake() override {
        ++awakeCalls;
        positionAtAwake = transform().position();
        fireKnownAtAwake = fire.alive();
    }
};

// The root's "fire" path starts below the object that owns the component, so "Skin/Fire" goes to
// child Skin and then its child Fire. The target is inactive and is listed after the component
// that names it, so resolving the path can't depend on text order or on the target being awake.
constexpr const char* kCar = R"({
    "name": "Car",
    "position": [0, 1, 0],
    "components": [{"type": "Booster", "speed": 4.5, "label": "fast", "fire": "Skin/Fire"}],
    "children": [
        {"name": "Skin", "children": [{"name": "Fire", "active": false, "components": [{"type": "Booster"}]}]},
        {"name": "Wheels", "layer": "IgnoreRaycast"},
        {"name": "Body", "position": [0, 0.5, 0], "euler": [0, 90, 0], "scale": [2, 2, 2]}
    ]
})";

// GoogleTest makes a new fixture for each test, so each one starts with an empty scene and no
// known templates. Tests that expect an object count of 0 or 1 rely on that.
class TemplateTest : public ::testing::Test {
protected:
    // The registered name is what "type" in the JSON must match, so it has to be in place before a
    // test parses content with a Booster.
    TemplateTest() { scene.componentRegistry().Register<Booster>("Booster"); }

    // Turns text into a template, handing over a lookup into the templates map for "template"
    // names. A null result from the lookup stands for an unknown name, which the parser reports as
    // a content error. The default file name is the one the error tests expect to see in
    // error.file().
    std::shared_ptr<const Template> Parse(const std::string& text, const std::string& file = "templates/car.json") {
        return Template::Parse(Json::Parse(text), file, scene.componentRegistry(),
                               [this](std::string_view name) -> std::shared_ptr<const Template> {
                                   // The map is keyed by std::string with the default comparison,
                                   // which can't search by string_view, so the name is copied into
                                   // a string first.
                                   const auto found = templates.find(std::string(name));
                                   return found == templates.end() ? nullptr : found->second;
                               });
    }

    Scene scene;
    // Consulted while a template is being parsed, so a template must be stored here before the
    // text that names it is parsed.
    std::map<std::string, std::shared_ptr<const Template>> templates;
};

// Builds two copies from one template, since a single copy could not show references leaking from
// one copy into another.
TEST_F(TemplateTest, InstantiateBuildsAFreshCopyWithItsSettingsAndChildOrder) {
    const auto car = Parse(kCar);
    GameObject& first = Instantiate(*car);
    GameObject& second = Instantiate(*car);

    for (GameObject* copy : {&first, &second}) {
        SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
        EXPECT_EQ(copy->name(), "Car");
        Transform& root = copy->transform();
        ASSERT_EQ(root.childCount(), 3u);
        EXPECT_EQ(root.GetChild(0).gameObject().name(), "Skin");
        EXPECT_EQ(root.GetChild(1).gameObject().name(), "Wheels");
        EXPECT_EQ(root.GetChild(2).gameObject().name(), "Body");
        EXPECT_EQ(root.GetChild(1).gameObject().layer(), Layer::IgnoreRaycast);
        EXPECT_NEAR(root.GetChild(2).localScale().x, 2.0f, 1e-6f);
        // An unturned object faces +z, so a yaw of 90 degrees turns its forward direction to +x,
        // giving x = 1.
        EXPECT_NEAR(root.GetChild(2).forward().x, 1.0f, 1e-5f);

        const Booster* booster = copy->GetComponent<Booster>();
        ASSERT_NE(booster, nullptr);
        EXPECT_FLOAT_EQ(booster->speed, 4.5f);
        EXPECT_EQ(booster->label, "fast");
        // The path names the copy's own object, and it is known by the time the copy wakes.
        EXPECT_EQ(booster->fire.get(), &root.Find("Skin/Fire")->gameObject());
        EXPECT_TRUE(booster->fireKnownAtAwake);
        EXPECT_EQ(booster->awakeCalls, 1);

        // Fire is found by path although it is inactive, so the lookup does not skip sleeping
        // objects.
        const GameObject& fire = root.Find("Skin/Fire")->gameObject();
        EXPECT_FALSE(fire.activeSelf());
        const Booster* fireBooster = fire.GetComponent<Booster>();
        ASSERT_NE(fireBooster, nullptr);
        EXPECT_FLOAT_EQ(fireBooster->speed, 1.0f) << "an absent setting keeps the component's default";
        EXPECT_EQ(fireBooster->awakeCalls, 0) << "an inactive object does not wake";
    }
    // If paths were resolved once for the template instead of once per copy, both boosters would
    // point at the same Fire.
    EXPECT_NE(first.GetComponent<Booster>()->fire.get(), second.GetComponent<Booster>()->fire.get());
}

TEST_F(TemplateTest, InstantiatePlacesTheCopyBeforeItWakes) {
    const auto car = Parse(kCar);
    GameObject& holder = scene.CreateGameObject("Holder");
    // The offset and turn make world and local placement give different answers. Were (3, 0, 4)
    // taken as local to this holder, the yaw of 90 would turn it to (4, 0, -3) and the offset
    // would move it to (14, 0, -3).
    holder.transform().SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));

    struct Case {
        const char* name;
        Transform* parent;
    };
    for (const Case& c : {Case{"at the root", nullptr}, Case{"under a turned parent", &holder.transform()}}) {
        SCOPED_TRACE(c.name);
        // Position and rotation are in world space even with a parent, and they replace the
        // template's own position of (0, 1, 0). A yaw of 180 therefore faces -z in both cases;
        // read as local under the holder it would add up to 270 and face -x.
        GameObject& copy = Instantiate(*car, {3, 0, 4}, Euler(0, 180, 0), c.parent);
        EXPECT_EQ(copy.transform().parent(), c.parent);
        const Vector3 position = copy.transform().position();
        EXPECT_NEAR(position.x, 3.0f, 1e-4f);
        EXPECT_NEAR(position.z, 4.0f, 1e-4f);
        EXPECT_NEAR(copy.transform().forward().z, -1.0f, 1e-4f);
        const Booster* booster = copy.GetComponent<Booster>();
        // The copy must be placed before Awake runs, or a component that reads its position on
        // waking would see the template's placement instead of the requested one.
        EXPECT_NEAR(booster->positionAtAwake.x, 3.0f, 1e-4f);
        EXPECT_NEAR(booster->positionAtAwake.z, 4.0f, 1e-4f);
    }
}

// Glow's own flag is active, but it sits under an inactive root, so it must stay asleep until that
// root is switched on.
TEST_F(TemplateTest, AnInactiveTemplateMakesSleepingCopies) {
    const auto sleeping = Parse(R"({"name": "Coin", "active": false, "components": [{"type": "Booster"}],
                                    "children": [{"name": "Glow", "components": [{"type": "Booster"}]}]})");
    GameObject& copy = Instantiate(*sleeping);
    Booster& coin = *copy.GetComponent<Booster>();
    Booster& glow = *copy.transform().GetChild(0).gameObject().GetComponent<Booster>();
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(coin.awakeCalls, 0);
    EXPECT_EQ(glow.awakeCalls, 0);

    // Activating the root wakes the whole branch, each component exactly once.
    copy.SetActive(true);
    EXPECT_EQ(coin.awakeCalls, 1);
    EXPECT_EQ(glow.awakeCalls, 1);
}

TEST_F(TemplateTest, InstancesOfOtherTemplatesKeepTheirOwnPathsAndActiveFlag) {
    // "Spark" is relative to the Bolt object, not to whatever tree Bolt later ends up in, so it
    // must still resolve when Bolt sits two levels down inside Car.
    templates["Bolt"] = Parse(R"({"name": "Bolt", "components": [{"type": "Booster", "fire": "Spark"}],
                                  "children": [{"name": "Spark"}]})",
                              "templates/bolt.json");
    // Bolt has to be in the map already, because its name is looked up during this parse.
    templates["Wheel"] = Parse(R"({"name": "Wheel", "children": [{"template": "Bolt"}]})", "templates/wheel.json");
    // Fields written next to "template" override the instance's root: the first wheel gets a new
    // name and is switched off, while the second keeps the name Wheel and only moves.
    const auto car = Parse(R"({"name": "Car", "children": [
        {"template": "Wheel", "name": "SpareWheel", "active": false},
        {"template": "Wheel", "position": [1, 0, 0]}
    ]})");

    GameObject& copy = Instantiate(*car);
    GameObject& spare = copy.transform().GetChild(0).gameObject();
    GameObject& front = copy.transform().GetChild(1).gameObject();
    EXPECT_EQ(spare.name(), "SpareWheel");
    EXPECT_EQ(front.name(), "Wheel");
    EXPECT_NEAR(front.transform().localPosition().x, 1.0f, 1e-6f);

    EXPECT_FALSE(spare.activeSelf());
    EXPECT_TRUE(front.activeSelf());
    for (GameObject* wheel : {&spare, &front}) {
        SCOPED_TRACE(wheel->name());
        GameObject& bolt = wheel->transform().GetChild(0).gameObject();
        EXPECT_TRUE(bolt.activeSelf()) << "the bolt's own flag is its template's";
        const Booster& booster = *bolt.GetComponent<Booster>();
        EXPECT_EQ(booster.fire.get(), &bolt.transform().GetChild(0).gameObject());
        // Both bolts have their own flag on, but the spare's parent is off, so only the bolt under
        // the front wheel has woken.
        EXPECT_EQ(booster.awakeCalls, wheel == &front ? 1 : 0);
    }
}

TEST_F(TemplateTest, AComponentSettingFindsTheComponentOnTheNamedObject) {
    const auto pair = Parse(R"({"name": "Pair", "components": [{"type": "Booster", "partner": "Other"}],
                                "children": [{"name": "Other", "components": [{"type": "Booster", "speed": 2}]}]})");
    GameObject& copy = Instantiate(*pair);
    const Booster& booster = *copy.GetComponent<Booster>();
    ASSERT_TRUE(booster.partner);
    EXPECT_FLOAT_EQ(booster.partner->speed, 2.0f);

    // Parsing stands outside the try block, so this text must be accepted as a template. Skin
    // exists but has no Booster, and that only comes out when the copy is built.
    const auto lonely = Parse(R"({"name": "Lonely", "components": [{"type": "Booster", "partner": "Skin"}],
                                  "children": [{"name": "Skin"}]})");
    try {
        Instantiate(*lonely);
        ADD_FAILURE() << "no content error";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.expectation(), ::testing::HasSubstr("Booster")) << "names the component it looked for";
    }
}

// Runs each faulty text through parsing and building together, so a case passes whichever of the
// two steps reports the error, provided the file and field are right and the scene's object count
// is unchanged.
TEST_F(TemplateTest, ContentErrorsNameTheFileAndTheFieldAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        const char* json;
        const char* field;
    };
    // Field paths count from zero and lead from the file's root object to the faulty value. In
    // "deep setting" the fault is in B, the second child, then its first child, then that child's
    // second component, hence children[1].children[0].components[1].speed.
    const Case cases[] = {
        {"unknown component type", R"({"components": [{"type": "Turbo"}]})", "components[0].type"},
        {"component without type", R"({"components": [{"speed": 1}]})", "components[0]"},
        {"unknown object field", R"({"positon": [0, 0, 0]})", "positon"},
        {"short vector", R"({"children": [{}, {"position": [1, 2]}]})", "children[1].position"},
        {"unknown layer", R"({"layer": "Water"})", "layer"},
        {"unknown setting", R"({"components": [{"type": "Booster", "speeed": 2}]})", "components[0].speeed"},
        {"setting of the wrong type", R"({"components": [{"type": "Booster", "speed": "fast"}]})",
         "components[0].speed"},
        {"text setting given a number", R"({"components": [{"type": "Booster", "label": 3}]})", "components[0].label"},
        {"path to nothing", R"({"children": [{"name": "Skin"}],
                               "components": [{"type": "Booster", "fire": "Skin/Fire"}]})",
         "components[0].fire"},
        {"path of the wrong type", R"({"components": [{"type": "Booster", "fire": 1}]})", "components[0].fire"},
        {"deep setting", R"({"children": [{"name": "A"}, {"name": "B", "children": [
                               {"components": [{"type": "Booster"}, {"type": "Booster", "speed": [1]}]}]}]})",
         "children[1].children[0].components[1].speed"},
        {"unknown template", R"({"children": [{"template": "Trailer"}]})", "children[0].template"},
        {"path to an object without the component", R"({"children": [{"name": "Skin"}],
                               "components": [{"type": "Booster", "partner": "Skin"}]})",
         "components[0].partner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case, so objects left behind by one case don't also fail the ones
        // after it.
        const std::size_t objectsBefore = scene.objectCount();
        try {
            const auto parsed = Parse(c.json);
            Instantiate(*parsed, {1, 2, 3}, IdentityRotation());
            ADD_FAILURE() << "no content error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file(), "templates/car.json");
            EXPECT_EQ(error.field(), c.field);
            EXPECT_THAT(error.what(), ::testing::StartsWith(std::string("templates/car.json: ") + c.field));
        }
        EXPECT_EQ(scene.objectCount(), objectsBefore);
    }
}

// Placements the physics world and the camera can work with, up to the bounds and no further.
TEST_F(TemplateTest, PlacementsAreReadUpToTheirBoundsAndRefusedPastThem) {
    // The limits themselves are accepted: 10000 and -10000 for position, 360 and -360 for euler
    // angles. Scale is bounded by magnitude, from 0.001 to 1000, and may be negative, so -0.001
    // passes while 0 and -0.0009 do not.
    const auto accepted = Parse(R"({"position": [10000, -10000, 0.5], "scale": [1000, -0.001, 1],
        "children": [{"euler": [360, -360, 45]}, {"rotation": [0, 0.7071, 0, 0.7071]}]})");
    EXPECT_EQ(accepted->root().position, Vector3(10000, -10000, 0.5f));
    EXPECT_EQ(accepted->root().scale, Vector3(1000, -0.001f, 1));
    // A rotation rounded by hand is set right.
    EXPECT_NEAR(glm::length(accepted->root().children[1].rotation), 1.0f, 1e-6f);

    // A float ends near 3.4e38, so 1e39 and 1e300 are valid JSON numbers that would become
    // infinite if narrowed before being checked. The last column is a piece of the expectation
    // text, so rewording those messages means changing it here too.
    const struct {
        const char* name;
        const char* json;
        const char* field;
        const char* mentions;
    } cases[] = {
        {"a position past the bound", R"({"position": [0, 10000.5, 0]})", "position", "from -10000 to 10000"},
        {"a position past a float", R"({"children": [{"position": [1e300, 0, 0]}]})", "children[0].position",
         "from -10000 to 10000"},
        {"a scale of 1e18", R"({"scale": [1e18, 1, 1]})", "scale", "from 0.001 to 1000"},
        {"a flat scale", R"({"scale": [1, 0, 1]})", "scale", "from 0.001 to 1000"},
        {"a speck of a scale", R"({"scale": [1, 1, -0.0009]})", "scale", "from 0.001 to 1000"},
        {"euler angles past a float", R"({"euler": [0, 1e39, 0]})", "euler", "from -360 to 360"},
        {"euler angles of many turns", R"({"euler": [0, 0, 720]})", "euler", "from -360 to 360"},
        {"a rotation twice unit length", R"({"rotation": [0, 0, 0, 2]})", "rotation", "of length 1"},
        {"a rotation of huge numbers", R"({"rotation": [1e30, 0, 0, 1e30]})", "rotation", "from -1 to 1"},
        {"a rotation of zeros", R"({"rotation": [0, 0, 0, 0]})", "rotation", "of length 1"},
        {"a float setting past a float", R"({"components": [{"type": "Booster", "speed": 1e39}]})",
         "components[0].speed", "a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Instantiate(*Parse(c.json));
            ADD_FAILURE() << "no content error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.field(), c.field);
            EXPECT_THAT(error.expectation(), ::testing::HasSubstr(c.mentions));
        }
        EXPECT_EQ(scene.objectCount(), 0u);
    }
}

// An object with one child, that child with one child, and so on, `levels` levels of children deep.
JsonDocument NestedChildren(int levels) {
    // Built from the innermost object outwards in a loop, so depth costs no call stack here. With
    // levels = 2 the result is Link holding Link holding Leaf; with 0 it is just the Leaf.
    JsonDocument node = {{"name", "Leaf"}};
    for (int i = 0; i < levels; ++i) {
        JsonDocument parent = {{"name", "Link"}};
        parent["children"] = JsonDocument::array();
        // Moving hands over the finished inner tree; copying it at each step would make the work
        // grow with the square of the depth.
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}

// Gives the path that matches NestedChildren: 0 gives an empty string and 2 gives
// "children[0].children[0]". There is no leading dot, so callers add their own when joining it to
// a prefix.
std::string ChildPath(int levels) {
    std::string path;
    for (int i = 0; i < levels; ++i) {
        path += i == 0 ? "children[0]" : ".children[0]";
    }
    return path;
}

// Children nested past the bound, however far past, end in one content error at the first level
// too deep, in a template and in a scene, instances of other templates counted through.
TEST_F(TemplateTest, ChildrenNestedPastTheBoundAreRefusedNamingTheField) {
    // Exactly as deep as allowed, so it can be an instance at the root, but one level further down
    // its lowest object passes the bound.
    templates["Deepest"] =
        Template::Parse(NestedChildren(Template::kMaxChildDepth), "templates/deepest.json", scene.componentRegistry());
    // The same lookup as in the fixture's Parse, repeated because these cases call ParseNode
    // directly in order to choose the location prefix.
    const auto finder = [this](std::string_view name) -> std::shared_ptr<const Template> {
        const auto found = templates.find(std::string(name));
        return found == templates.end() ? nullptr : found->second;
    };
    JsonDocument holdsDeepest = NestedChildren(0);
    holdsDeepest["children"] = JsonDocument::array({{{"template", "Deepest"}}});
    JsonDocument isDeepest = {{"template", "Deepest"}};

    // The expected field is the "children" list of the deepest object still allowed. If the bound
    // were 2, that would be children[0].children[0].children. An instance that would go too deep
    // is reported at its "template" field instead, since the excess lies inside the other
    // template.
    const struct {
        const char* what;
        JsonDocument json;
        const char* location;  // where the file's object stands: empty in a template, objects[i] in a scene
        std::string field;     // empty: read and built
    } cases[] = {
        {"a template at the bound", NestedChildren(Template::kMaxChildDepth), "", ""},
        {"a template one level past it", NestedChildren(Template::kMaxChildDepth + 1), "",
         ChildPath(Template::kMaxChildDepth) + ".children"},
        {"a template 50,000 levels deep", NestedChildren(50'000), "",
         ChildPath(Template::kMaxChildDepth) + ".children"},
        {"a scene object at the bound", NestedChildren(Template::kMaxChildDepth), "objects[2]", ""},
        {"a scene object 5,000 levels deep", NestedChildren(5'000), "objects[2]",
         "objects[2]." + ChildPath(Template::kMaxChildDepth) + ".children"},
        {"an instance of the deepest template as the root", isDeepest, "objects[0]", ""},
        {"an instance of the deepest template one level down", holdsDeepest, "", "children[0].template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const TemplateNode node =
                Template::ParseNode(c.json, "templates/car.json", c.location, scene.componentRegistry(), finder);
            // Only cases with an empty field may get this far; for the others, reaching this line
            // means a tree that is too deep was accepted.
            EXPECT_TRUE(c.field.empty()) << "read";
            const auto copy = std::make_shared<const Template>("templates/car.json", node);
            EXPECT_LE(copy->depth(), Template::kMaxChildDepth);
            Instantiate(*copy);
        } catch (const ContentError& error) {
            EXPECT_EQ(error.field(), c.field);
            EXPECT_EQ(error.file(), "templates/car.json");
            EXPECT_THAT(error.expectation(),
                        ::testing::HasSubstr(fmt::format("at most {} levels deep", Template::kMaxChildDepth)));
        }
    }
}

// A template is finished before another can name it, so no template leads back to itself; naming
// itself, directly or through another, is refused where the name stands.
TEST_F(TemplateTest, ATemplateThatHoldsItselfIsRefused) {
    // Each case is a function rather than a text, because some must fill the templates map before
    // the parse that is expected to fail.
    const struct {
        const char* what;
        std::function<void()> read;
        const char* field;
        const char* expectation;
    } cases[] = {
        {"directly", [this] { Parse(R"({"name": "Trailer", "children": [{"template": "Trailer"}]})"); },
         "children[0].template", "itself"},
        {"directly, with an earlier one of that name known",
         [this] {
             // With this stored, a lookup of "Trailer" would succeed, so the next parse is refused
             // only if the template's own name is checked as well as the map.
             templates["Trailer"] = Parse(R"({"name": "Trailer"})");
             Parse(R"({"name": "Trailer", "children": [{"name": "Hitch", "children": [{"template": "Trailer"}]}]})");
         },
         "children[0].children[0].template", "itself"},
        {"through another",
         [this] {
             // Fails at once, because Pong is not known yet, and the line after it does not run.
             // The expected message is therefore about the unknown name Pong, not about a cycle.
             templates["Ping"] = Parse(R"({"name": "Ping", "children": [{"template": "Pong"}]})");
             templates["Pong"] = Parse(R"({"name": "Pong", "children": [{"template": "Ping"}]})");
         },
         "children[0].template", "not \"Pong\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case can leave a Trailer behind, and each case has to start with no known
        // templates.
        templates.clear();
        try {
            c.read();
            ADD_FAILURE() << "no content error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.field(), c.field);
            EXPECT_THAT(error.expectation(), ::testing::HasSubstr(c.expectation));
        }
    }
}

// Trees put together in code go through the same bound when they are built.
TEST_F(TemplateTest, BuildingATreeNestedPastTheBoundLeavesNothingBehind) {
    TemplateNode root;
    root.name = "Root";
    TemplateNode* last = &root;
    // The pointer into the children list stays valid because each list receives just one element
    // and is not grown again. The count must stay above Template::kMaxChildDepth, or no error
    // would be raised.
    for (int i = 0; i < 1'000; ++i) {
        last->children.emplace_back();
        last = &last->children.back();
        last->name = "Link";
        last->location = ChildPath(i + 1);
    }
    // Constructing the template from a ready tree is expected to succeed whatever its depth; the
    // bound is applied by Instantiate below.
    const Template deep("templates/code.json", std::move(root));
    scene.CreateGameObject("Bystander");
    try {
        Instantiate(deep);
        ADD_FAILURE() << "no content error";
    } catch (const ContentError& error) {
        // Here the error carries the location of the first object past the bound, one step longer
        // than the allowed depth. With a bound of 2 it would be the third link,
        // children[0].children[0].children[0].
        EXPECT_EQ(error.field(), ChildPath(Template::kMaxChildDepth + 1));
    }
    // The one object left is the Bystander, so cleanup must remove the partial copy without
    // touching what was already in the scene.
    EXPECT_EQ(scene.objectCount(), 1u);
}

// A component whose construction fails: the half-built copy must go away as well.
class Broken final : public Component {
public:
    Broken() { throw std::runtime_error("no memory for the broken part"); }
};

TEST_F(TemplateTest, ACopyThatCannotBeBuiltLeavesNoObjectsBehind) {
    scene.componentRegistry().Register<Broken>("Broken");
    // Skin and its Booster have nothing wrong with them, so cleanup has to cover the whole copy
    // and not just the object whose component threw.
    const auto car = Parse(R"({"name": "Car", "children": [
        {"name": "Skin", "components": [{"type": "Booster"}]},
        {"name": "Engine", "components": [{"type": "Broken"}]}
    ]})");
    scene.CreateGameObject("Bystander");

    // The constructor's exception must still reach the caller after the cleanup, not be swallowed
    // by it.
    EXPECT_THROW(Instantiate(*car), std::runtime_error);
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_EQ(scene.Find("Car"), nullptr);
    scene.Tick();  // nothing half-built is left to update
}

TEST_F(TemplateTest, CheckReadsEverySettingWithoutWakingOrKeepingAnything) {
    const auto car = Parse(kCar);
    // Parsing accepts the wrong type for "speed"; the mismatch only shows when the component reads
    // its settings, which is the step Check adds.
    const auto broken = Parse(R"({"name": "Car", "components": [{"type": "Booster", "speed": true}]})");
    TemplateBuilder(scene).Check(*car);
    EXPECT_EQ(scene.objectCount(), 0u);
    // A failed check must leave the scene as empty as a successful one, which the count after it
    // confirms.
    EXPECT_THROW(TemplateBuilder(scene).Check(*broken), ContentError);
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace engine
