// SPDX-License-Identifier: MIT
#include "engine/scene/Scene.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/rx/EveryUpdate.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Task.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<object>.<hook>" for every lifecycle call, and runs the test's action for that hook.
class Probe final : public Component {
public:
    // The journal is held by reference and must outlive the probe, whose OnDisable and OnDestroy
    // still write to it during scene teardown.
    explicit Probe(std::vector<std::string>& journal) : _journal(journal) {}

    // Awake has no action of its own: on an active object it has already run by the time
    // AddComponent returns, before a test could set one.
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    std::function<void()> onDisable;
    std::function<void()> onDestroy;

    void Note(const std::string& what) { _journal.push_back(name() + "." + what); }

protected:
    void Awake() override { Note("Awake"); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

private:
    void Run(const std::string& hook, const std::function<void()>& action) {
        // Noted before the action runs, so the journal shows the hook even when the action throws.
        Note(hook);
        if (action) {
            action();
        }
    }

    std::vector<std::string>& _journal;
};

class SceneTest : public ::testing::Test {
protected:
    Probe& AddProbe(const std::string& objectName, Transform* parent = nullptr) {
        return scene.CreateGameObject(objectName, parent).AddComponent<Probe>(journal);
    }

    // What happened during one frame.
    std::vector<std::string> Frame() {
        // Drops whatever was noted between frames, such as an Awake or OnDisable caused directly
        // by the test. The result is a copy, so a later frame does not change it.
        journal.clear();
        scene.Tick();
        return journal;
    }

    std::vector<std::string> journal;  // before the scene: its teardown still writes here
    Scene scene;
};

Task WaitNextFrameThenEndOfFrame(Probe& probe) {
    // This wait ends after the updates and the EveryUpdate stream but before LateUpdate. The
    // EndOfFrame wait ends after LateUpdate and before destroyed objects are removed.
    co_await NextFrame();
    probe.Note("NextFrame");
    co_await EndOfFrame();
    probe.Note("EndOfFrame");
}

TEST_F(SceneTest, FrameRunsHooksStreamWaitsAndDestroysInOrder) {
    Probe& a = AddProbe("A");
    AddProbe("B");
    // Started in frame one's Start, the routine does not resume in that same frame; its note first
    // appears in frame two.
    a.onStart = [&a] { a.StartCoroutine(WaitNextFrameThenEndOfFrame(a)); };
    a.onUpdate = [&a] {
        // The count is 1 during the first tick, so this destroys A in the second.
        if (Time::frameCount() == 2) {
            Destroy(a.gameObject());
        }
    };
    const Subscription everyFrame =
        EveryUpdate().Subscribe([this](const std::int64_t&) { journal.push_back("EveryUpdate"); });
    EXPECT_THAT(journal, ElementsAre("A.Awake", "B.Awake"));

    EXPECT_THAT(Frame(), ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "EveryUpdate", "A.LateUpdate",
                                     "B.LateUpdate"));
    // A was destroyed in its own Update, yet it still gets its resumed waits and LateUpdate.
    // OnDisable and OnDestroy come last of all.
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "B.Update", "EveryUpdate", "A.NextFrame", "A.LateUpdate",
                                     "B.LateUpdate", "A.EndOfFrame", "A.OnDisable", "A.OnDestroy"));
    EXPECT_THAT(Frame(), ElementsAre("B.Update", "EveryUpdate", "B.LateUpdate"));
}

TEST_F(SceneTest, ComponentsCreatedDuringAFrameStartInTheNext) {
    struct Case {
        const char* createdIn;
        std::function<void(Probe& host, const std::function<void()>& create)> arrange;
    };
    // Each case hangs the same creation step on a different point of the frame, since none of them
    // may let the new component start early.
    const Case cases[] = {
        {"Start", [](Probe& host, const auto& create) { host.onStart = create; }},
        {"Update", [](Probe& host, const auto& create) { host.onUpdate = create; }},
        {"LateUpdate", [](Probe& host, const auto& create) { host.onLateUpdate = create; }},
        {"a coroutine at the end of the frame",
         [](Probe& host, const auto& create) {
             // Copies create, because the function passed to arrange is a temporary that is gone
             // by the time Start runs.
             host.onStart = [&host, create] {
                 // The action is a parameter, not a capture: parameters are copied into the
                 // coroutine's frame, while captures would die with this temporary lambda before
                 // EndOfFrame resumes it.
                 host.StartCoroutine([](std::function<void()> action) -> Task {
                     co_await EndOfFrame();
                     action();
                 }(create));
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.createdIn);
        Scene caseScene;
        journal.clear();
        Probe& host = caseScene.CreateGameObject("Host").AddComponent<Probe>(journal);
        bool created = false;
        c.arrange(host, [&] {
            // Update and LateUpdate run in both ticks; without this guard the second tick would
            // create another Late.
            if (!created) {
                created = true;
                caseScene.CreateGameObject("Late").AddComponent<Probe>(journal);
            }
        });

        journal.clear();
        caseScene.Tick();
        // Awake runs as part of creation, within the same frame. Start and Update must wait, even
        // when the creation happened in an early hook.
        EXPECT_THAT(journal, ::testing::Contains("Late.Awake"));
        EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Late.Start")));
        EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Late.Update")));

        journal.clear();
        caseScene.Tick();
        EXPECT_THAT(journal, ::testing::IsSupersetOf({"Late.Start", "Late.Update", "Late.LateUpdate"}));
    }
}

// Has an Update and nothing else, so the scene drops it from the late pass after its first frame.
class UpdateOnly final : public Component {
public:
    explicit UpdateOnly(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    void Update() override { _journal.push_back(name() + ".Update"); }

private:
    std::vector<std::string>& _journal;
};

// No frame step at all.
class Silent final : public Component {};

TEST_F(SceneTest, EachPassKeepsTheCreationOrderAsComponentsComeAndGo) {
    Probe& a = AddProbe("A");
    GameObject& waiting = scene.CreateGameObject("Waiting");
    // Deactivated before the probe is added, so the probe neither wakes nor starts, yet it keeps
    // its place between A and X in creation order.
    waiting.SetActive(false);
    waiting.AddComponent<Probe>(journal);
    GameObject& updateOnly = scene.CreateGameObject("X");
    updateOnly.AddComponent<UpdateOnly>(journal);
    scene.CreateGameObject("Silent").AddComponent<Silent>();
    AddProbe("B");

    // Passes run over all components in turn: every Start, then every Update, then every
    // LateUpdate. Waiting is inactive, Silent has no hooks, and X has only Update.
    EXPECT_THAT(Frame(),
                ElementsAre("A.Start", "B.Start", "A.Update", "X.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "X.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));

    // OnDisable runs here at once, and Frame() clears that note, so the next list shows only the
    // frame itself.
    a.SetEnabled(false);
    EXPECT_THAT(Frame(), ElementsAre("X.Update", "B.Update", "B.LateUpdate"));

    // Back in its old place; the one that waited for its object starts and takes its own place.
    a.SetEnabled(true);
    waiting.SetActive(true);
    // Waiting starts before A updates because starts form their own pass. In the passes that
    // follow it stands second, where it was created, and not last, where it was activated.
    EXPECT_THAT(Frame(), ElementsAre("Waiting.Start", "A.Update", "Waiting.Update", "X.Update", "B.Update",
                                     "A.LateUpdate", "Waiting.LateUpdate", "B.LateUpdate"));

    Destroy(updateOnly);
    waiting.SetActive(false);
    Frame();
    // It started in an earlier frame, so coming back brings Update and LateUpdate but no second
    // Start.
    waiting.SetActive(true);
    // A second probe on object A, but the newest component in the scene. Order follows the
    // component's creation and not its object, so its Update and LateUpdate come after B's.
    a.gameObject().AddComponent<Probe>(journal);
    EXPECT_THAT(Frame(), ElementsAre("A.Start", "A.Update", "Waiting.Update", "B.Update", "A.Update", "A.LateUpdate",
                                     "Waiting.LateUpdate", "B.LateUpdate", "A.LateUpdate"));
}

TEST_F(SceneTest, AComponentDestroyedBeforeItEverStartedIsForgotten) {
    GameObject& waiting = scene.CreateGameObject("Waiting");
    waiting.SetActive(false);
    Probe& never = waiting.AddComponent<Probe>(journal);
    const Ref<Component> neverRef(never);
    AddProbe("Kept");
    // Lets one frame pass with the probe still waiting to start, so that the destroy has to remove
    // it from among the waiting ones.
    Frame();
    Destroy(never);
    Frame();
    EXPECT_FALSE(neverRef.alive());
    // Activating the object would start the probe if the scene still held on to it; the next frame
    // must show only Kept.
    waiting.SetActive(true);
    EXPECT_THAT(Frame(), ElementsAre("Kept.Update", "Kept.LateUpdate"));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    Probe& killer = AddProbe("Killer");
    Probe& parent = AddProbe("Parent");
    Probe& child = AddProbe("Child", &parent.transform());
    Probe& grandchild = AddProbe("Grandchild", &child.transform());
    const Ref<GameObject> parentRef(parent.gameObject());
    const Ref<GameObject> childRef(child.gameObject());
    const Ref<Component> grandchildComponent(grandchild);
    Frame();

    bool aliveRightAfterDestroy = false;
    killer.onUpdate = [&] {
        Destroy(parentRef);
        // Read within the same Update, right after the call, to show that Destroy only marks.
        // Nothing is removed until the frame ends.
        aliveRightAfterDestroy = parentRef.alive() && childRef.alive();
    };
    // Only the parent is passed to Destroy; child and grandchild must go through the same steps
    // because they hang below it.
    const std::vector<std::string> frame = Frame();

    EXPECT_TRUE(aliveRightAfterDestroy);
    EXPECT_FALSE(parentRef.alive());
    EXPECT_FALSE(childRef.alive());
    EXPECT_FALSE(grandchildComponent.alive());
    // Marked objects still finish the frame they were destroyed in.
    EXPECT_THAT(frame, ::testing::IsSupersetOf({"Parent.LateUpdate", "Child.LateUpdate", "Grandchild.LateUpdate"}));
    for (const char* name : {"Parent", "Child", "Grandchild"}) {
        SCOPED_TRACE(name);
        // A hook that is not found gives frame.size(). The three strict comparisons end below that
        // size, so they prove that all the hooks ran as well as their order.
        const auto position = [&frame, name](const std::string& hook) {
            return std::find(frame.begin(), frame.end(), std::string(name) + "." + hook) - frame.begin();
        };
        EXPECT_LT(position("LateUpdate"), position("OnDisable"));
        EXPECT_LT(position("OnDisable"), position("OnDestroy"));
        EXPECT_LT(position("OnDestroy"), static_cast<std::ptrdiff_t>(frame.size()));
    }
    EXPECT_EQ(scene.objectCount(), 1u);
    // Killer's action runs again here and calls Destroy with a reference whose object is gone,
    // which must have no effect.
    EXPECT_THAT(Frame(), ElementsAre("Killer.Update", "Killer.LateUpdate"));
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
    Probe& keep = AddProbe("Object");
    // Both probes share one object and so write the same name; the doubled entries in the journal
    // are the two components.
    Probe& drop = keep.gameObject().AddComponent<Probe>(journal);
    const Ref<Component> dropRef(drop);
    Frame();

    Destroy(drop);
    EXPECT_TRUE(dropRef.alive());
    // Destroyed between frames, the component still takes part in the whole next frame and is
    // removed at its end.
    EXPECT_THAT(Frame(), ElementsAre("Object.Update", "Object.Update", "Object.LateUpdate", "Object.LateUpdate",
                                     "Object.OnDisable", "Object.OnDestroy"));
    EXPECT_FALSE(dropRef.alive());
    EXPECT_EQ(keep.gameObject().components().size(), 1u);
    EXPECT_THAT(Frame(), ElementsAre("Object.Update", "Object.LateUpdate"));
}

Task CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame();
        ++frames;
    }
}

TEST_F(SceneTest, DeactivatingDisablesAtOnceAndCancelsCoroutinesOfTheWholeBranch) {
    Probe& parent = AddProbe("Parent");
    Probe& child = AddProbe("Child", &parent.transform());
    int parentFrames = 0;
    int childFrames = 0;
    parent.StartCoroutine(CountFrames(parentFrames));
    child.StartCoroutine(CountFrames(childFrames));
    Frame();
    // Routines started before the first frame resume in it, so both counters begin at 1 and any
    // further step after the cancel would show.
    ASSERT_EQ(parentFrames, 1);
    ASSERT_EQ(childFrames, 1);

    journal.clear();
    parent.gameObject().SetActive(false);
    // Written during SetActive itself, parent before child, without waiting for a frame.
    EXPECT_THAT(journal, ElementsAre("Parent.OnDisable", "Child.OnDisable"));
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    // The child's own flag is untouched; only its effective state follows the parent. That is how
    // it comes back when the parent does.
    EXPECT_TRUE(child.gameObject().activeSelf());
    EXPECT_EQ(parent.runningCoroutineCount(), 0u);
    EXPECT_EQ(child.runningCoroutineCount(), 0u);

    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(parentFrames, 1);
    EXPECT_EQ(childFrames, 1);

    // Coming back wakes nobody again; the branch simply runs on, without the cancelled routines.
    journal.clear();
    parent.gameObject().SetActive(true);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(Frame(), ElementsAre("Parent.Update", "Child.Update", "Parent.LateUpdate", "Child.LateUpdate"));
    // Activating again does not restart a cancelled routine: the count stays at 1 although a frame
    // has passed.
    EXPECT_EQ(parentFrames, 1);
}

TEST_F(SceneTest, AwakeRunsOnceWhenTheObjectIsFirstActiveInTheHierarchy) {
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.SetActive(false);
    GameObject& child = scene.CreateGameObject("Child", &parent.transform());
    parent.AddComponent<Probe>(journal);
    child.AddComponent<Probe>(journal);
    EXPECT_THAT(journal, IsEmpty());

    child.SetActive(false);
    child.SetActive(true);  // active itself, but still under an inactive parent
    EXPECT_THAT(Frame(), IsEmpty());

    parent.SetActive(true);
    // Both wake inside this SetActive call, parent first, because the child's own flag was already
    // on.
    EXPECT_THAT(journal, ElementsAre("Parent.Awake", "Child.Awake"));

    // Switched off again before any frame, so both have woken but not started.
    parent.SetActive(false);
    journal.clear();
    parent.SetActive(true);
    EXPECT_THAT(journal, IsEmpty());
    // The second activation brings no new Awake, but the Start still owed to both runs in their
    // first active frame.
    EXPECT_THAT(Frame(), ElementsAre("Parent.Start", "Child.Start", "Parent.Update", "Child.Update",
                                     "Parent.LateUpdate", "Child.LateUpdate"));
}

TEST_F(SceneTest, AHookThatFailsIsLoggedWithTheObjectAndTheFrameGoesOn) {
    struct Case {
        const char* hook;
        std::function<void(Probe&, std::function<void()>)> arrange;
    };
    const Case cases[] = {
        {"Start", [](Probe& p, auto fail) { p.onStart = fail; }},
        {"Update", [](Probe& p, auto fail) { p.onUpdate = fail; }},
        {"LateUpdate", [](Probe& p, auto fail) { p.onLateUpdate = fail; }},
        {"OnDisable",
         [](Probe& p, auto fail) {
             p.onDisable = fail;
             // OnDisable only comes when the object goes, so the probe destroys itself in its
             // first Update to reach the hook within one tick.
             p.onUpdate = [&p] { Destroy(p.gameObject()); };
         }},
        {"OnDestroy",
         [](Probe& p, auto fail) {
             p.onDestroy = fail;
             p.onUpdate = [&p] { Destroy(p.gameObject()); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        Scene caseScene;
        journal.clear();
        Probe& faulty = caseScene.CreateGameObject("Faulty Car").AddComponent<Probe>(journal);
        caseScene.CreateGameObject("Other").AddComponent<Probe>(journal);
        // Two of the cases remove the object during the tick, after which the plain reference
        // could no longer be used.
        const Ref<GameObject> faultyObject(faulty.gameObject());
        c.arrange(faulty, [] { throw std::runtime_error("wheel came off"); });

        LogCapture log;
        journal.clear();
        caseScene.Tick();

        // A single line, so one failure is reported once and the other hooks add none.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("Faulty Car"));
        EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("wheel came off"));
        // Everyone else still had their whole frame, and so did the faulty object after its hook.
        EXPECT_THAT(journal, ::testing::IsSupersetOf({"Other.Start", "Other.Update", "Other.LateUpdate"}));
        if (std::string(c.hook) == "Update") {
            EXPECT_THAT(journal, ::testing::Contains("Faulty Car.LateUpdate"));
        }
        if (std::string(c.hook) == "OnDisable") {
            // A throwing OnDisable must not interrupt the removal: OnDestroy still runs and the
            // object is really gone.
            EXPECT_THAT(journal, ::testing::Contains("Faulty Car.OnDestroy"));
            EXPECT_FALSE(faultyObject.alive());
        }
    }
}

TEST_F(SceneTest, AFailingEveryFrameSubscriberDoesNotStarveTheOthers) {
    int later = 0;
    // Subscribed first, so its exception is thrown before the counting subscriber has had its
    // turn.
    const Subscription failing =
        EveryUpdate().Subscribe([](const std::int64_t&) { throw std::runtime_error("bad subscriber"); });
    const Subscription counting = EveryUpdate().Subscribe([&later](const std::int64_t&) { ++later; });
    LogCapture log;

    scene.Tick();
    scene.Tick();

    EXPECT_EQ(later, 2);
    // One line per frame: a failing subscriber is not dropped after its first error.
    EXPECT_EQ(log.Count("bad subscriber"), 2u);
}

TEST_F(SceneTest, FindsRootsAndDescendantsByPath) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    GameObject& hud = scene.CreateGameObject("HUD", &canvas.transform());
    GameObject& label = scene.CreateGameObject("Label", &hud.transform());

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A path starts at a root and names each level. "HUD" alone fails because it is not a root,
    // and "Canvas/Label" because it skips HUD.
    const Case cases[] = {
        {"Canvas", &canvas}, {"Canvas/HUD", &hud},      {"Canvas/HUD/Label", &label},
        {"HUD", nullptr},    {"Canvas/Label", nullptr}, {"Nothing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(scene.Find(c.path), c.expected);
    }
}

TEST_F(SceneTest, TearingTheSceneDownDestroysEverythingOnce) {
    // Declared outside the inner scope because the scene's destructor still makes the probes write
    // to it.
    std::vector<std::string> teardown;
    {
        Scene local;
        GameObject& parent = local.CreateGameObject("Parent");
        parent.AddComponent<Probe>(teardown);
        local.CreateGameObject("Child", &parent.transform()).AddComponent<Probe>(teardown);
        local.Tick();
        teardown.clear();
    }
    // The order between objects is left open, but the list is exact, so a hook that ran twice
    // would fail.
    EXPECT_THAT(teardown, ::testing::UnorderedElementsAre("Parent.OnDisable", "Child.OnDisable", "Parent.OnDestroy",
                                                          "Child.OnDestroy"));
}

// A scene makes its systems as T(Scene&), so these note their lives in a journal the test lends them.
std::vector<std::string>* gSystemJournal = nullptr;

// Its constructor and destructor both write through gSystemJournal, so that pointer must be set
// from before the first System call until the scene has ended.
class LowerSystem {
public:
    explicit LowerSystem(Scene& /*scene*/) { gSystemJournal->push_back("Lower made"); }
    ~LowerSystem() { gSystemJournal->push_back("Lower ends"); }
    // A copy would write an ending of its own and spoil the count of lives.
    LowerSystem(const LowerSystem&) = delete;
    LowerSystem& operator=(const LowerSystem&) = delete;
};

// Needs the lower system, so it makes it first.
class UpperSystem {
public:
    // Asks the scene for another system while this one is still under construction, so the scene
    // must cope with nested creation. Lower is finished first and can therefore end last.
    explicit UpperSystem(Scene& scene) : _lower(scene.System<LowerSystem>()) {
        gSystemJournal->push_back("Upper made");
    }
    ~UpperSystem() { gSystemJournal->push_back("Upper ends"); }
    UpperSystem(const UpperSystem&) = delete;
    UpperSystem& operator=(const UpperSystem&) = delete;

    LowerSystem& lower() const noexcept { return _lower; }
    void Use() { gSystemJournal->push_back("Upper used"); }

private:
    LowerSystem& _lower;
};

TEST(SceneSystems, AreMadeOnceOnFirstUseAndEndNewestFirstAfterEveryObject) {
    std::vector<std::string> journal;
    gSystemJournal = &journal;
    {
        Scene local;
        Probe& car = local.CreateGameObject("Car").AddComponent<Probe>(journal);
        // Uses a system while the scene is being torn down, which only works if systems outlive
        // the objects.
        car.onDestroy = [&local] { local.System<UpperSystem>().Use(); };
        EXPECT_THAT(journal, ElementsAre("Car.Awake"));
        UpperSystem& upper = local.System<UpperSystem>();
        // The first request for Upper makes both, the one it needs first; the requests after it
        // must return the same two objects.
        EXPECT_THAT(journal, ElementsAre("Car.Awake", "Lower made", "Upper made"));
        EXPECT_EQ(&local.System<UpperSystem>(), &upper);
        EXPECT_EQ(&local.System<LowerSystem>(), &upper.lower());
        local.Tick();
        journal.clear();
    }
    // Cleared only after the scope has closed, because the systems' destructors write through it.
    gSystemJournal = nullptr;
    // Objects go first and can still use Upper; then the systems end in the reverse of the order
    // they were made in.
    EXPECT_THAT(journal, ElementsAre("Car.OnDisable", "Car.OnDestroy", "Upper used", "Upper ends", "Lower ends"));
}

TEST(SceneSystems, EachSceneHasItsOwn) {
    std::vector<std::string> journal;
    gSystemJournal = &journal;
    {
        Scene first;
        Scene second;
        EXPECT_NE(&first.System<LowerSystem>(), &second.System<LowerSystem>());
    }
    gSystemJournal = nullptr;
    // Two made and two ended: a system shared between the scenes would leave only one of each.
    EXPECT_THAT(journal, ElementsAre("Lower made", "Lower made", "Lower ends", "Lower ends"));
}

// Presses this many fingers on the scene's input and samples them.
void HoldFingers(Scene& scene, int fingers) {
    auto script = std::make_shared<ScriptInputSource>();
    for (int finger = 0; finger < fingers; ++finger) {
        // Fingers are spaced ten apart on x, so two of them press at (0, 10) and (10, 10).
        script->Press(finger, {10.0f * static_cast<float>(finger), 10.0f});
    }
    scene.input().SetSource(script);
    // The script is sampled during a tick, so the touches become visible only after this one.
    scene.Tick();
}

TEST(SceneStack, TheStaticInputAndEveryFrameStreamAreTheCurrentScenes) {
    // The current scene is shared by the whole process; one left over from another test would make
    // the two throws below impossible.
    ASSERT_FALSE(Scene::HasCurrent());
    EXPECT_THROW(Input::touchCount(), std::logic_error);
    EXPECT_THROW(EveryUpdate(), std::logic_error);

    auto first = std::make_unique<Scene>();
    HoldFingers(*first, 1);
    EXPECT_EQ(Input::touchCount(), 1);
    auto second = std::make_unique<Scene>();
    HoldFingers(*second, 2);
    EXPECT_EQ(Input::touchCount(), 2);

    int heard = 0;
    // The stream belongs to the scene that is current at this moment, which is second. Ticking
    // first therefore leaves heard at 0.
    Subscription frames = EveryUpdate().Subscribe([&heard](std::int64_t) { ++heard; });
    first->Tick();
    EXPECT_EQ(heard, 0);
    second->Tick();
    EXPECT_EQ(heard, 1);

    // A scene made and ended in between hands both back to the one that is current again.
    auto third = std::make_unique<Scene>();
    // Making a scene makes it current at once, and this one has no touches of its own.
    EXPECT_EQ(Input::touchCount(), 0);
    third.reset();
    EXPECT_EQ(Input::touchCount(), 2);

    // The older scene ending first leaves the current one in place.
    first.reset();
    EXPECT_EQ(Input::touchCount(), 2);
    // Assigning drops the earlier subscription. The next tick adds only 10 to the 1 already heard;
    // were the old one still active, it would reach 12.
    frames = EveryUpdate().Subscribe([&heard](std::int64_t) { heard += 10; });
    second->Tick();
    EXPECT_EQ(heard, 11);

    frames.reset();
    // With the last scene gone there is nothing to fall back on, so the static calls throw again
    // as they did at the start.
    second.reset();
    EXPECT_THROW(Input::touchCount(), std::logic_error);
    EXPECT_THROW(EveryUpdate(), std::logic_error);
}

TEST(SceneStack, ScenesMayEndInAnyOrder) {
    ASSERT_FALSE(Scene::HasCurrent());
    auto first = std::make_unique<Scene>();
    auto second = std::make_unique<Scene>();
    // The newest scene is the current one, and the static Time follows it.
    EXPECT_EQ(&Scene::Current(), second.get());
    EXPECT_EQ(&Time::Current(), &second->time());

    // A test that replaces its game ends the older one first.
    first.reset();
    EXPECT_EQ(&Scene::Current(), second.get());
    EXPECT_EQ(&Time::Current(), &second->time());
    auto third = std::make_unique<Scene>();
    // Must hand back to second and not to first, which has ended and would leave a dangling
    // current scene.
    third.reset();
    EXPECT_EQ(&Scene::Current(), second.get());
    second.reset();
    // HasCurrent can be asked safely without a scene, while Current throws.
    EXPECT_FALSE(Scene::HasCurrent());
    EXPECT_FALSE(Time::HasCurrent());
    EXPECT_THROW(Scene::Current(), std::logic_error);
}

}  // namespace
}  // namespace engine
