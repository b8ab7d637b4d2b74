// SPDX-License-Identifier: MIT
#include "engine/scene/SceneManager.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "engine/scene/SettingsReader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Counts its frames and may point at another object of its scene.
class Decoration final : public Component {
public:
    // Given in the scene's JSON as a path such as "Ground/Marker" and turned into a reference to
    // that object by the time the scene is loaded.
    Ref<GameObject> target;
    float height = 0.0f;
    int starts = 0;
    int updates = 0;
    bool foundItselfOnStart = false;

    // A setting may be left out: the case with only a bad height expects the error on height, so
    // the absent target before it must not fail.
    void Deserialize(SettingsReader& settings) override {
        settings.Read("target", target);
        settings.Read("height", height);
    }

protected:
    void Start() override {
        ++starts;
        // A root's name is also its path, so Find should return this very object. If an older copy
        // with the same name were still present, it could be found instead.
        foundItselfOnStart = Scene::Current().Find(name()) == &gameObject();
    }
    void Update() override { ++updates; }
};

// Runs an action in its Update, to make requests from inside a frame as the game does.
class Requester final : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        // The action is taken out before it is called, so it runs in one frame only, and calling
        // it cannot disturb the member it came from.
        if (auto action = std::exchange(onUpdate, nullptr)) {
            action();
        }
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        // Registered before the assets are built, because parsing is handed this registry.
        scene.componentRegistry().Register<Decoration>("Decoration");
        // The position in this list is the build index: Main is 0, Level1 is 1 and Level2 is 2.
        manager().SetBuildList({
            Asset("Main", R"({"objects": [{"name": "Canvas"}]})"),
            Asset("Level1", R"({"objects": [
                {"name": "Ground", "children": [{"name": "Marker"}]},
                {"name": "Tree", "components": [{"type": "Decoration", "target": "Ground/Marker", "height": 3}]}
            ]})"),
            Asset("Level2", R"({"objects": [{"name": "Hill"}]})"),
        });
        // Called outside a frame, LoadScene has done its work when it returns, so the Requester is
        // created with Main already in place.
        manager().LoadScene(0);
        requester = &scene.CreateGameObject("Requester").AddComponent<Requester>();
    }

    std::shared_ptr<const SceneAsset> Asset(const std::string& name, const char* json) {
        // The JSON comes from the string, not from disk. The path is only a label, which a
        // ContentError later reports as its file.
        return SceneAsset::Parse(Json::Parse(json), name, "scenes/" + name + ".json", scene.componentRegistry(), {});
    }

    SceneManager& manager() { return scene.sceneManager(); }

    // Makes the request from inside a frame's Update.
    void DuringAFrame(std::function<void()> request) {
        requester->onUpdate = std::move(request);
        scene.Tick();
    }

    // Names come in the manager's own order, which the tests compare exactly; here that is the
    // order of loading.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < manager().sceneCount(); ++i) {
            names.push_back(manager().GetSceneAt(i).name);
        }
        return names;
    }

    Scene scene;
    Requester* requester = nullptr;
};

TEST_F(SceneManagerTest, AnAdditiveLoadCompletesAtTheStartOfTheNextFrame) {
    DuringAFrame([this] { manager().LoadSceneAdditive(1); });
    // The request was made in Update, and the frame it was made in ends without the new objects.
    EXPECT_EQ(scene.Find("Tree"), nullptr);
    EXPECT_THAT(LoadedNames(), ::testing::ElementsAre("Main"));

    scene.Tick();
    GameObject* tree = scene.Find("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_THAT(LoadedNames(), ::testing::ElementsAre("Main", "Level1"));
    const LoadedScene* level = manager().GetSceneByName("Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->buildIndex, 1);
    // Root and nested child both carry the handle of the scene they came from, which ties them to
    // it for unloading.
    EXPECT_EQ(tree->sceneHandle(), level->handle);
    EXPECT_EQ(scene.Find("Ground/Marker")->sceneHandle(), level->handle);

    const Decoration& decoration = *tree->GetComponent<Decoration>();
    EXPECT_EQ(decoration.target.get(), scene.Find("Ground/Marker"));
    EXPECT_FLOAT_EQ(decoration.height, 3.0f);
    // Loaded before the frame's updates, so it already had its first frame.
    EXPECT_EQ(decoration.starts, 1);
    EXPECT_EQ(decoration.updates, 1);
}

TEST_F(SceneManagerTest, UnloadingRemovesThatScenesObjectsOnly) {
    manager().LoadSceneAdditive(1);
    manager().LoadSceneAdditive(2);
    scene.Tick();
    // A Ref can still be asked whether its object is alive after the object is gone, where a plain
    // pointer would dangle.
    const Ref<GameObject> marker(scene.Find("Ground/Marker"));
    // Put under a level object at run time, it belongs to the level and goes with it.
    GameObject& dropped = scene.CreateGameObject("Dropped", &scene.Find("Ground")->transform());
    const Ref<GameObject> droppedRef(dropped);
    EXPECT_EQ(dropped.sceneHandle(), manager().GetSceneByName("Level1")->handle);
    GameObject& runtime = scene.CreateGameObject("Runtime");
    // Without a parent, a new object is given Main's handle, although Level1 and Level2 were
    // loaded later. That is why it survives the unload below.
    EXPECT_EQ(runtime.sceneHandle(), manager().GetSceneByName("Main")->handle);

    DuringAFrame([this] { manager().UnloadSceneAsync("Level1"); });
    // Unloading waits for the next frame just as an additive load does.
    EXPECT_TRUE(marker.alive());
    scene.Tick();

    EXPECT_FALSE(marker.alive());
    EXPECT_FALSE(droppedRef.alive());
    EXPECT_EQ(scene.Find("Tree"), nullptr);
    EXPECT_NE(scene.Find("Hill"), nullptr);
    EXPECT_NE(scene.Find("Canvas"), nullptr);
    EXPECT_NE(scene.Find("Runtime"), nullptr);
    EXPECT_THAT(LoadedNames(), ::testing::ElementsAre("Main", "Level2"));

    // Unloading what is not loaded is nothing to worry about.
    DuringAFrame([this] { manager().UnloadSceneAsync("Level1"); });
    scene.Tick();
    EXPECT_THAT(LoadedNames(), ::testing::ElementsAre("Main", "Level2"));
}

TEST_F(SceneManagerTest, UnloadingAndLoadingTheSameSceneInOneFrameReplacesIt) {
    manager().LoadSceneAdditive(1);
    scene.Tick();
    const Ref<GameObject> oldTree(scene.Find("Tree"));
    // Both copies are called Level1, so only the handle can tell the new one from the old.
    const int oldHandle = manager().GetSceneByName("Level1")->handle;

    // Both requests wait for the next frame and take effect in the order made: the unload removes
    // the old copy, then the load adds a fresh one.
    DuringAFrame([this] {
        manager().UnloadSceneAsync("Level1");
        manager().LoadSceneAdditive(1);
    });
    scene.Tick();

    EXPECT_FALSE(oldTree.alive());
    EXPECT_THAT(LoadedNames(), ::testing::ElementsAre("Main", "Level1"));
    EXPECT_NE(manager().GetSceneByName("Level1")->handle, oldHandle);
    // Find returns a single object and would not reveal a leftover Tree, so the roots are counted
    // instead.
    int trees = 0;
    for (GameObject* root : scene.rootObjects()) {
        trees += root->name() == "Tree" ? 1 : 0;
    }
    EXPECT_EQ(trees, 1);
    GameObject* tree = scene.Find("Tree");
    ASSERT_NE(tree, nullptr);
    const Decoration& decoration = *tree->GetComponent<Decoration>();
    EXPECT_EQ(decoration.target.get(), scene.Find("Ground/Marker"));
    // The old copy was gone before the new one had its first frame: nothing can find it by mistake.
    EXPECT_TRUE(decoration.foundItselfOnStart);
}

// Notes the order in which a scene's objects wake.
class WakeOrder final : public Component {
public:
    // Static because these components are built from scene content, which leaves no way to pass a
    // journal to a constructor. It must point at a living vector before any of them wakes, since
    // Awake does not check it.
    static std::vector<std::string>* journal;

protected:
    void Awake() override { journal->push_back(name()); }
};
std::vector<std::string>* WakeOrder::journal = nullptr;

TEST_F(SceneManagerTest, AScenesObjectsWakeInTheOrderTheSceneListsThem) {
    std::vector<std::string> journal;
    WakeOrder::journal = &journal;
    scene.componentRegistry().Register<WakeOrder>("WakeOrder");
    // Replaces the fixture's list, so index 1 now means Ordered.
    manager().SetBuildList({Asset("Main", R"({"objects": []})"), Asset("Ordered", R"({"objects": [
        {"name": "First", "components": [{"type": "WakeOrder"}],
         "children": [{"name": "FirstChild", "components": [{"type": "WakeOrder"}]}]},
        {"name": "Second", "components": [{"type": "WakeOrder"}]},
        {"name": "Sleeping", "active": false, "components": [{"type": "WakeOrder"}]},
        {"name": "Third", "components": [{"type": "WakeOrder"}]}
    ]})")});
    manager().LoadScene(1);
    // A parent wakes first, then its children, then the next root. Sleeping is missing because an
    // inactive object does not wake.
    EXPECT_THAT(journal, ::testing::ElementsAre("First", "FirstChild", "Second", "Third"));
    // The static outlives this test, while the vector it points at does not.
    WakeOrder::journal = nullptr;
}

TEST_F(SceneManagerTest, RefusesABuildIndexAtOnce) {
    // The list has three entries, so 3 is the first index past its end. The error comes from the
    // call itself, and the tick below shows that nothing was queued.
    EXPECT_THROW(manager().LoadSceneAdditive(3), std::out_of_range);
    EXPECT_THROW(manager().LoadSceneAdditive(-1), std::out_of_range);
    scene.Tick();
    EXPECT_THAT(LoadedNames(), ::testing::ElementsAre("Main"));
}

TEST_F(SceneManagerTest, AScenesContentErrorsNameTheSceneFileAndLeaveNothingLoaded) {
    struct Case {
        const char* name;
        const char* json;
        // The path the error must report, with indexes counted from zero: a bad scale on the
        // second object is "objects[1].scale".
        const char* field;
        // True when parsing already refuses the content, false when it parses and only LoadScene
        // finds the fault, as with component settings.
        bool failsWhenRead;
    };
    const Case cases[] = {
        {"no object list", R"({"object": []})", "objects", true},
        {"stray field", R"({"objects": [], "lights": 1})", "lights", true},
        {"bad object", R"({"objects": [{"name": "A"}, {"scale": 2}]})", "objects[1].scale", true},
        {"an object scaled past the bound", R"({"objects": [{"name": "A", "scale": [1, 1e18, 1]}]})", "objects[0].scale",
         true},
        {"a child placed past the bound", R"({"objects": [{"name": "A", "children": [{"position": [0, 0, -2e4]}]}]})",
         "objects[0].children[0].position", true},
        {"path to another scene's object", R"({"objects": [{"name": "A",
            "components": [{"type": "Decoration", "target": "Canvas"}]}]})",
         "objects[0].components[0].target", false},
        {"wrong setting, late in the scene", R"({"objects": [{"name": "A"}, {"name": "B",
            "components": [{"type": "Decoration", "height": "tall"}]}]})",
         "objects[1].components[0].height", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t objectsBefore = scene.objectCount();
        try {
            // The assets are arguments, so a parse error leaves before SetBuildList is entered and
            // the previous list stays.
            manager().SetBuildList({Asset("Main", R"({"objects": []})"), Asset("Broken", c.json)});
            // Reached only if parsing succeeded, which is itself a failure for the cases that
            // should have been refused there.
            ASSERT_FALSE(c.failsWhenRead) << "read without complaint";
            manager().LoadScene(1);
            ADD_FAILURE() << "loaded without complaint";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file(), "scenes/Broken.json");
            EXPECT_EQ(error.field(), c.field);
        }
        // In the last case object A is valid and only B is wrong, so a partly built scene would
        // show up here as an extra object. The scene loaded before must also still be there.
        EXPECT_EQ(scene.objectCount(), objectsBefore);
        EXPECT_EQ(manager().GetSceneByName("Broken"), nullptr);
        EXPECT_THAT(LoadedNames(), ::testing::ElementsAre("Main"));
    }
}

}  // namespace
}  // namespace engine
