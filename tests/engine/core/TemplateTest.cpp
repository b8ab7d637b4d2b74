/*
 * Tests turning JSON templates into scene objects. The fixture parses text into a shared constant
 * Template, using the scene's component registry and a lookup for templates named inside others;
 * Instantiate then builds a copy. In a copy, settings are read and paths resolved before Awake
 * runs, and the requested position is in place by then too. Bad content raises a ContentError with
 * the file and field, and a build that fails for whatever reason must leave the object count as it
 * was. Component types are registered before the text that uses them is parsed.
 */
#include "engine/core/Template.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SettingsReader.hpp"
#include "engine/core/TemplateBuilder.hpp"
#include "engine/platform/Json.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

// A component with a few settings of each kind the content uses, and a note of what it saw on waking.
class Booster final : public Component {
public:
    // The defaults differ from the values in kCar, so a setting that was not read shows up as 1 or
    // "plain".
    float speed = 1.0f;
    std::string label = "plain";
    Ref<GameObject> fire;
    Ref<Booster> partner;

    int awakeCalls = 0;
    // No test places a copy at -1 on its axes, so this value means Awake has not recorded a
    // position.
    Vector3 positionAtAwake{-1.0f};
    bool fireKnownAtAwake = false;

    // The member's type decides which JSON is accepted, and an absent key leaves the member as it
    // was. Both fire and partner hold a path to an object, but partner wants the Booster on that
    // object, hence ReadComponent.
    void Deserialize(SettingsReader& settings) override {
        settings.Read("speed", speed);
        settings.Read("label", label);
        settings.Read("fire", fire);
        settings.ReadComponent("partner", partner);
    }

protected:
    // Records what is already in place at this moment. The counter tells a missing wake from a
    // repeated one.
    void Awake() override {
        ++awakeCalls;
        positionAtAwake = transform().position();
        fireKnownAtAwake = fire.alive();
    }
};

// The path "Skin/Fire" starts below the object that holds the setting, so it does not mention
// "Car". Fire is inactive and its Booster has no settings, which lets one template cover sleeping
// objects and default values as well.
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

class TemplateTest : public ::testing::Test {
protected:
    // The name given here is the one the "type" field in the JSON must hold.
    TemplateTest() { scene.componentRegistry().Register<Booster>("Booster"); }

    std::shared_ptr<const Template> Parse(const std::string& text, const std::string& file = "templates/car.json") {
        // The lookup reads the templates map when it is called, so a test can add a template after
        // the fixture is built. Null stands for an unknown name, which must end as a content error
        // on the "template" field.
        return Template::Parse(Json::Parse(text), file, scene.componentRegistry(),
                               [this](std::string_view name) -> std::shared_ptr<const Template> {
                                   const auto found = templates.find(std::string(name));
                                   return found == templates.end() ? nullptr : found->second;
                               });
    }

    Scene scene;
    std::map<std::string, std::shared_ptr<const Template>> templates;
};

TEST_F(TemplateTest, InstantiateBuildsAFreshCopyWithItsSettingsAndChildOrder) {
    const auto car = Parse(kCar);
    // Two copies from one Template show that building the first does not use up or change the
    // template.
    GameObject& first = Instantiate(*car);
    GameObject& second = Instantiate(*car);

    for (GameObject* copy : {&first, &second}) {
        SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
        EXPECT_EQ(copy->name(), "Car");
        Transform& root = copy->transform();
        // ASSERT, since the GetChild calls below need all three children to be there.
        ASSERT_EQ(root.childCount(), 3u);
        EXPECT_EQ(root.GetChild(0).gameObject().name(), "Skin");
        EXPECT_EQ(root.GetChild(1).gameObject().name(), "Wheels");
        EXPECT_EQ(root.GetChild(2).gameObject().name(), "Body");
        EXPECT_EQ(root.GetChild(1).gameObject().layer(), Layer::IgnoreRaycast);
        EXPECT_NEAR(root.GetChild(2).localScale().x, 2.0f, 1e-6f);
        // Body is turned by 90 degrees about y, which swings forward from +z to +x.
        EXPECT_NEAR(root.GetChild(2).forward().x, 1.0f, 1e-5f);

        const Booster* booster = copy->GetComponent<Booster>();
        ASSERT_NE(booster, nullptr);
        EXPECT_FLOAT_EQ(booster->speed, 4.5f);
        EXPECT_EQ(booster->label, "fast");
        // The path names the copy's own object, and it is known by the time the copy wakes.
        EXPECT_EQ(booster->fire.get(), &root.Find("Skin/Fire")->gameObject());
        EXPECT_TRUE(booster->fireKnownAtAwake);
        EXPECT_EQ(booster->awakeCalls, 1);

        const GameObject& fire = root.Find("Skin/Fire")->gameObject();
        EXPECT_FALSE(fire.activeSelf());
        const Booster* fireBooster = fire.GetComponent<Booster>();
        ASSERT_NE(fireBooster, nullptr);
        EXPECT_FLOAT_EQ(fireBooster->speed, 1.0f) << "an absent setting keeps the component's default";
        EXPECT_EQ(fireBooster->awakeCalls, 0) << "an inactive object does not wake";
    }
    // Each path was resolved inside its own copy, so the two references must lead to different
    // objects.
    EXPECT_NE(first.GetComponent<Booster>()->fire.get(), second.GetComponent<Booster>()->fire.get());
}

TEST_F(TemplateTest, InstantiatePlacesTheCopyBeforeItWakes) {
    const auto car = Parse(kCar);
    GameObject& holder = scene.CreateGameObject("Holder");
    // An offset and turned parent makes local and world values differ. If (3, 0, 4) were taken as
    // local to it, the turn would give (4, 0, -3) and the offset (14, 0, -3), and the checks below
    // would fail.
    holder.transform().SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));

    struct Case {
        const char* name;
        Transform* parent;
    };
    for (const Case& c : {Case{"at the root", nullptr}, Case{"under a turned parent", &holder.transform()}}) {
        SCOPED_TRACE(c.name);
        // Position and rotation are world values, whether or not there is a parent. Half a turn
        // points forward to -z.
        GameObject& copy = Instantiate(*car, {3, 0, 4}, Euler(0, 180, 0), c.parent);
        EXPECT_EQ(copy.transform().parent(), c.parent);
        const Vector3 position = copy.transform().position();
        EXPECT_NEAR(position.x, 3.0f, 1e-4f);
        EXPECT_NEAR(position.z, 4.0f, 1e-4f);
        EXPECT_NEAR(copy.transform().forward().z, -1.0f, 1e-4f);
        const Booster* booster = copy.GetComponent<Booster>();
        // Awake already saw the final world position, so both parent and placement have to be set
        // before the copy wakes.
        EXPECT_NEAR(booster->positionAtAwake.x, 3.0f, 1e-4f);
        EXPECT_NEAR(booster->positionAtAwake.z, 4.0f, 1e-4f);
    }
}

TEST_F(TemplateTest, AnInactiveTemplateMakesSleepingCopies) {
    const auto sleeping = Parse(R"({"name": "Coin", "active": false, "components": [{"type": "Booster"}],
                                    "children": [{"name": "Glow", "components": [{"type": "Booster"}]}]})");
    GameObject& copy = Instantiate(*sleeping);
    Booster& coin = *copy.GetComponent<Booster>();
    // Glow has no "active" field and so is active itself; it sleeps because its parent does.
    Booster& glow = *copy.transform().GetChild(0).gameObject().GetComponent<Booster>();
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(coin.awakeCalls, 0);
    EXPECT_EQ(glow.awakeCalls, 0);

    // Activating the root wakes the child along with it, and each of them once.
    copy.SetActive(true);
    EXPECT_EQ(coin.awakeCalls, 1);
    EXPECT_EQ(glow.awakeCalls, 1);
}

TEST_F(TemplateTest, InstancesOfOtherTemplatesKeepTheirOwnPathsAndActiveFlag) {
    // Inner templates enter the map before the text that names them is parsed: Bolt, then Wheel,
    // then the car.
    templates["Bolt"] = Parse(R"({"name": "Bolt", "components": [{"type": "Booster", "fire": "Spark"}],
                                  "children": [{"name": "Spark"}]})",
                              "templates/bolt.json");
    templates["Wheel"] = Parse(R"({"name": "Wheel", "children": [{"template": "Bolt"}]})", "templates/wheel.json");
    // The first wheel overrides the name and the active flag, the second the position alone; what
    // is not overridden comes from the Wheel template.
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
        // "Spark" is looked up from the bolt, although the bolt sits two levels down in the car.
        EXPECT_EQ(booster.fire.get(), &bolt.transform().GetChild(0).gameObject());
        // The spare's bolt is active itself but lies under an inactive wheel, so it has not woken.
        EXPECT_EQ(booster.awakeCalls, wheel == &front ? 1 : 0);
    }
}

TEST_F(TemplateTest, AComponentSettingFindsTheComponentOnTheNamedObject) {
    const auto pair = Parse(R"({"name": "Pair", "components": [{"type": "Booster", "partner": "Other"}],
                                "children": [{"name": "Other", "components": [{"type": "Booster", "speed": 2}]}]})");
    GameObject& copy = Instantiate(*pair);
    const Booster& booster = *copy.GetComponent<Booster>();
    // Checked first because reaching through an empty reference throws.
    ASSERT_TRUE(booster.partner);
    EXPECT_FLOAT_EQ(booster.partner->speed, 2.0f);

    // Skin exists, so the path leads somewhere, but there is no Booster on it.
    const auto lonely = Parse(R"({"name": "Lonely", "components": [{"type": "Booster", "partner": "Skin"}],
                                  "children": [{"name": "Skin"}]})");
    // Caught by hand rather than with EXPECT_THROW because the error's expectation text is
    // examined.
    try {
        Instantiate(*lonely);
        ADD_FAILURE() << "no content error";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.expectation(), ::testing::HasSubstr("Booster")) << "names the component it looked for";
    }
}

TEST_F(TemplateTest, ContentErrorsNameTheFileAndTheFieldAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        const char* json;
        const char* field;
    };
    // The field is a path from the template's root with indices counted from zero. In "deep
    // setting" the second child B has one child, whose second Booster has the bad speed:
    // children[1].children[0].components[1].speed.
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
        const std::size_t objectsBefore = scene.objectCount();
        try {
            // Parsing and building share one try block because an error may come from either: a
            // setting of the wrong type, for instance, gets through Parse and fails when a
            // component reads it.
            const auto parsed = Parse(c.json);
            Instantiate(*parsed, {1, 2, 3}, IdentityRotation());
            ADD_FAILURE() << "no content error";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file(), "templates/car.json");
            EXPECT_EQ(error.field(), c.field);
            EXPECT_THAT(error.what(), ::testing::StartsWith(std::string("templates/car.json: ") + c.field));
        }
        // Compared with the count before the case, so leftovers of one case are not blamed on the
        // next.
        EXPECT_EQ(scene.objectCount(), objectsBefore);
    }
}

// A component whose construction fails: the half-built copy must go away as well.
class Broken final : public Component {
public:
    // Not a ContentError, so the cleanup is shown to work for exceptions that have nothing to do
    // with content.
    Broken() { throw std::runtime_error("no memory for the broken part"); }
};

TEST_F(TemplateTest, ACopyThatCannotBeBuiltLeavesNoObjectsBehind) {
    scene.componentRegistry().Register<Broken>("Broken");
    // Skin comes before the part that fails, so there can be finished objects to take away besides
    // the broken one.
    const auto car = Parse(R"({"name": "Car", "children": [
        {"name": "Skin", "components": [{"type": "Booster"}]},
        {"name": "Engine", "components": [{"type": "Broken"}]}
    ]})");
    // The cleanup must remove the copy's own objects and no others, hence a count of 1 and not 0.
    scene.CreateGameObject("Bystander");

    EXPECT_THROW(Instantiate(*car), std::runtime_error);
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_EQ(scene.Find("Car"), nullptr);
    scene.Tick();  // nothing half-built is left to update
}

TEST_F(TemplateTest, CheckReadsEverySettingWithoutWakingOrKeepingAnything) {
    const auto car = Parse(kCar);
    // Parses without an error although speed is not a number; the mistake comes out when Check
    // reads the settings.
    const auto broken = Parse(R"({"name": "Car", "components": [{"type": "Booster", "speed": true}]})");
    TemplateBuilder(scene).Check(*car);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_THROW(TemplateBuilder(scene).Check(*broken), ContentError);
    // The count must be zero after the failed check too, not just after the successful one.
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace engine
