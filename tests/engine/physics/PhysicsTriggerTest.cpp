// SPDX-License-Identifier: MIT
#include "engine/physics/Physics.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<object> <- <other object>" for every trigger enter it hears of, then runs the test's
// action, if any.
class Listener final : public Component {
public:
    Listener(std::vector<std::string>& journal, std::string tag = "") : _journal(journal), _tag(std::move(tag)) {}

    std::function<void(BoxCollider& other)> onEnter;

protected:
    void Update() override { _journal.push_back(name() + _tag + " Update"); }
    void OnTriggerEnter(BoxCollider& other) override {
        _journal.push_back(name() + _tag + " <- " + other.name());
        if (onEnter) {
            onEnter(other);
        }
    }

private:
    std::vector<std::string>& _journal;
    std::string _tag;
};

// Listener logs Update too, which the frame-order test needs; Frame() keeps only the enters.
class PhysicsTrigger : public ::testing::Test {
protected:
    BoxCollider& Add(const std::string& name, Vector3 position, bool trigger, Vector3 size = Vector3(1.0f)) {
        GameObject& object = scene.CreateGameObject(name);
        object.transform().SetPosition(position);
        BoxCollider& collider = object.AddComponent<BoxCollider>();
        collider.SetSize(size);
        collider.SetIsTrigger(trigger);
        object.AddComponent<Listener>(journal);
        return collider;
    }
    BoxCollider& AddGate(const std::string& name, Vector3 position, Vector3 size = Vector3(1.0f)) {
        return Add(name, position, true, size);
    }
    BoxCollider& AddCar(const std::string& name, Vector3 position, Vector3 size = Vector3(1.0f)) {
        return Add(name, position, false, size);
    }
    static Listener& ListenerOf(const BoxCollider& collider) { return *collider.GetComponent<Listener>(); }

    // The trigger enters of one frame.
    std::vector<std::string> Frame() {
        journal.clear();
        scene.Tick();
        std::vector<std::string> enters;
        for (const std::string& line : journal) {
            if (line.find(" <- ") != std::string::npos) {
                enters.push_back(line);
            }
        }
        return enters;
    }

    // The car leaves the gate and comes back to it: one entry, as for any new meeting; then both go.
    void LeaveAndComeBack(BoxCollider& gate, BoxCollider& car) {
        car.transform().SetPosition({30, 0, 0});
        EXPECT_THAT(Frame(), IsEmpty());
        car.transform().SetPosition(gate.transform().position());
        EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
        scene.DestroyImmediate(gate.gameObject());
        scene.DestroyImmediate(car.gameObject());
    }

    std::vector<std::string> journal;  // before the scene: its teardown may still write here
    Scene scene;
};

TEST_F(PhysicsTrigger, EntersOncePerEntryOnBothSidesTriggerFirst) {
    AddGate("Gate", {0, 0, 0});
    BoxCollider& car = AddCar("Car", {5, 0, 0});
    EXPECT_THAT(Frame(), IsEmpty());

    car.transform().SetPosition({0.5f, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
    EXPECT_THAT(Frame(), IsEmpty());
    car.transform().SetPosition({-0.5f, 0, 0});  // moves, but stays inside
    EXPECT_THAT(Frame(), IsEmpty());

    car.transform().SetPosition({5, 0, 0});
    EXPECT_THAT(Frame(), IsEmpty());
    car.transform().SetPosition({0, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
}

TEST_F(PhysicsTrigger, EveryComponentOfBothObjectsHearsOfIt) {
    BoxCollider& gate = AddGate("Gate", {0, 0, 0});
    BoxCollider& car = AddCar("Car", {0, 0, 0});
    gate.gameObject().AddComponent<Listener>(journal, "#2");
    car.gameObject().AddComponent<Listener>(journal, "#2");
    EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Gate#2 <- Car", "Car <- Gate", "Car#2 <- Gate"));
}

TEST_F(PhysicsTrigger, CollidersThatAreNotTriggersNeverPair) {
    BoxCollider& a = AddCar("A", {0, 0, 0});
    AddCar("B", {0, 0, 0});
    AddCar("C", {0.2f, 0, 0});
    EXPECT_THAT(Frame(), IsEmpty());
    a.transform().SetPosition({0.1f, 0, 0});
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(PhysicsTrigger, TwoTriggersPairOnceOlderFirst) {
    AddGate("Older", {0, 0, 0});
    AddGate("Newer", {0.5f, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("Older <- Newer", "Newer <- Older"));
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(PhysicsTrigger, CollidersOfOneObjectDoNotEnterEachOther) {
    BoxCollider& car = AddCar("Car", {0, 0, 0});
    car.gameObject().AddComponent<BoxCollider>().SetIsTrigger(true);
    EXPECT_THAT(Frame(), IsEmpty());
    AddCar("Other", {0, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("Car <- Other", "Other <- Car"));
}

TEST_F(PhysicsTrigger, EntersComeInTheOrderTheCollidersWereMade) {
    // Cars made in an order unrelated to where they stand, and two gates they all reach at once.
    BoxCollider& carC = AddCar("C", {40, 0, 0});
    AddGate("Gate1", {0, 0, 0}, {4, 4, 4});
    BoxCollider& carA = AddCar("A", {-40, 0, 0});
    BoxCollider& carB = AddCar("B", {0, 40, 0});
    AddGate("Gate2", {1, 0, 0}, {4, 4, 4});
    EXPECT_THAT(Frame(), ElementsAre("Gate1 <- Gate2", "Gate2 <- Gate1"));  // the gates overlap each other
    carB.transform().SetPosition({0.5f, 0, 0});
    carA.transform().SetPosition({1, 0, 0});
    carC.transform().SetPosition({0, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("Gate1 <- C", "C <- Gate1",  //
                                     "Gate2 <- C", "C <- Gate2",  //
                                     "Gate1 <- A", "A <- Gate1",  //
                                     "Gate1 <- B", "B <- Gate1",  //
                                     "Gate2 <- A", "A <- Gate2",  //
                                     "Gate2 <- B", "B <- Gate2"));
}

TEST_F(PhysicsTrigger, SwitchedOffCollidersTakePartInNothingAndEnterAgainWhenBack) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider& gate, BoxCollider& car, bool on)> set;
    };
    const Case cases[] = {
        {"car collider disabled", [](BoxCollider&, BoxCollider& car, bool on) { car.SetEnabled(on); }},
        {"car object inactive", [](BoxCollider&, BoxCollider& car, bool on) { car.gameObject().SetActive(on); }},
        {"car's parent inactive",
         [](BoxCollider&, BoxCollider& car, bool on) { car.transform().parent()->gameObject().SetActive(on); }},
        {"gate collider disabled", [](BoxCollider& gate, BoxCollider&, bool on) { gate.SetEnabled(on); }},
        {"gate object inactive", [](BoxCollider& gate, BoxCollider&, bool on) { gate.gameObject().SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& gate = AddGate("Gate", {0, 0, 0});
        BoxCollider& car = AddCar("Car", {5, 0, 0});
        GameObject& parent = scene.CreateGameObject("Parent");
        car.transform().SetParent(&parent.transform());
        Frame();

        // Off before it arrives: nothing, however long it stays.
        c.set(gate, car, false);
        car.transform().SetPosition({0, 0, 0});
        EXPECT_THAT(Frame(), IsEmpty());
        EXPECT_THAT(Frame(), IsEmpty());
        // Back on while overlapping: that is an entry.
        c.set(gate, car, true);
        EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
        EXPECT_THAT(Frame(), IsEmpty());
        // Off and on again between two steps still counts as leaving and coming back.
        c.set(gate, car, false);
        c.set(gate, car, true);
        EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));

        scene.DestroyImmediate(gate.gameObject());
        scene.DestroyImmediate(parent);
    }
}

TEST_F(PhysicsTrigger, AColliderMadeOverlappingEntersInTheNextStep) {
    AddGate("Gate", {0, 0, 0});
    Frame();
    AddCar("Car", {0, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
}

TEST_F(PhysicsTrigger, BecomingATriggerWhileOverlappingIsAnEntry) {
    AddCar("A", {0, 0, 0});
    BoxCollider& b = AddCar("B", {0, 0, 0});
    EXPECT_THAT(Frame(), IsEmpty());
    b.SetIsTrigger(true);
    EXPECT_THAT(Frame(), ElementsAre("B <- A", "A <- B"));
    b.SetIsTrigger(false);
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(PhysicsTrigger, TurnedBoxesOverlapOnlyWhereTheyReallyAre) {
    // A gate turned 45° about y: a diamond with corners at ±√2·0.5·2 = ±1.414 on x and z. A small
    // car at a corner of the gate's bounds is inside the bounds but outside the gate.
    struct Case {
        const char* what;
        Vector3 carPosition;
        Quaternion carRotation;
        bool enters;
    };
    const Case cases[] = {
        {"in a corner of the bounds", {1.2f, 0, 1.2f}, IdentityRotation(), false},
        {"inside, near the slanted face", {0.6f, 0, 0.6f}, IdentityRotation(), true},
        {"at the diamond's tip", {1.5f, 0, 0}, IdentityRotation(), true},
        {"past the tip", {1.6f, 0, 0}, IdentityRotation(), false},
        // Turned like the gate, the car's face lies flat against the gate's: 0.05 apart, then 0.05 in.
        {"turned alike, a gap between the faces", {0.813f, 0, 0.813f}, Euler(0, 45, 0), false},
        {"turned alike, faces overlapping", {0.742f, 0, 0.742f}, Euler(0, 45, 0), true},
        {"above the gate", {0, 1.2f, 0}, IdentityRotation(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& gate = AddGate("Gate", {0, 0, 0}, {2, 2, 2});
        gate.transform().SetRotation(Euler(0, 45, 0));
        BoxCollider& car = AddCar("Car", c.carPosition, {0.2f, 0.2f, 0.2f});
        car.transform().SetRotation(c.carRotation);
        EXPECT_EQ(Frame().size(), c.enters ? 2u : 0u);
        scene.DestroyImmediate(gate.gameObject());
        scene.DestroyImmediate(car.gameObject());
    }
}

TEST_F(PhysicsTrigger, EntersRunAfterInputAndBeforeUpdate) {
    BoxCollider& gate = AddGate("Gate", {0, 0, 0});
    BoxCollider& car = AddCar("Car", {5, 0, 0});
    scene.Tick();  // Start runs
    car.transform().SetPosition({0, 0, 0});
    journal.clear();
    scene.Tick();
    EXPECT_THAT(journal, ElementsAre("Gate <- Car", "Car <- Gate", "Gate Update", "Car Update"));
    (void)gate;
}

TEST_F(PhysicsTrigger, CallbacksMayDestroyOrSwitchOffWhatComesLater) {
    // Gate is made first, so its pairs come first: (Gate, A), (Gate, B), (Gate, C).
    BoxCollider& gate = AddGate("Gate", {0, 0, 0}, {4, 4, 4});
    AddCar("A", {0, 0, 0});
    BoxCollider& b = AddCar("B", {0, 0, 0});
    AddCar("C", {0, 0, 0});
    ListenerOf(gate).onEnter = [&](BoxCollider& other) {
        if (other.name() == "A") {
            Destroy(other.gameObject());  // deferred: A still hears of the gate
            b.SetEnabled(false);          // B takes part in nothing any more, in this step too
            // Added to the object being told: it hears from the next pair on.
            gate.gameObject().AddComponent<Listener>(journal, "#late");
        }
    };
    EXPECT_THAT(Frame(), ElementsAre("Gate <- A", "A <- Gate", "Gate <- C", "Gate#late <- C", "C <- Gate"));
    EXPECT_EQ(scene.Find("A"), nullptr);
    // B comes back while still overlapping: a fresh entry.
    b.SetEnabled(true);
    EXPECT_THAT(Frame(), ElementsAre("Gate <- B", "Gate#late <- B", "B <- Gate"));
}

TEST_F(PhysicsTrigger, ACallbackMayDestroyEitherSideAtOnceOrMakeNewColliders) {
    // Immediate destruction inside a frame is not for game code, but must never reach freed memory.
    BoxCollider& gate = AddGate("Gate", {0, 0, 0}, {4, 4, 4});
    AddCar("A", {0, 0, 0});
    BoxCollider& b = AddCar("B", {0, 0, 0});
    gate.gameObject().AddComponent<Listener>(journal, "#2");
    bool spawned = false;
    ListenerOf(gate).onEnter = [&](BoxCollider& other) {
        if (other.name() == "A") {
            scene.DestroyImmediate(b.gameObject());
            scene.DestroyImmediate(other.gameObject());  // the second listener must not hear of freed A
            if (!spawned) {
                spawned = true;
                AddCar("Spawned", {0, 0, 0});
            }
        }
    };
    EXPECT_THAT(Frame(), ElementsAre("Gate <- A"));
    EXPECT_THAT(Frame(), ElementsAre("Gate <- Spawned", "Gate#2 <- Spawned", "Spawned <- Gate"));
}

TEST_F(PhysicsTrigger, AFailingCallbackIsLoggedAndTheStepGoesOn) {
    LogCapture log;
    BoxCollider& gate = AddGate("Gate", {0, 0, 0}, {4, 4, 4});
    AddCar("A", {0, 0, 0});
    AddCar("B", {0, 0, 0});
    ListenerOf(gate).onEnter = [](BoxCollider&) { throw std::runtime_error("gate broke"); };
    EXPECT_THAT(Frame(), ElementsAre("Gate <- A", "A <- Gate", "Gate <- B", "B <- Gate"));
    EXPECT_EQ(log.Count("Gate (Listener.OnTriggerEnter): gate broke"), 2u);
}

// Only the engine steps the world; a step from inside a callback is an engine fault. Debug and
// sanitizer builds stop at it, a release build ignores the inner step.
TEST_F(PhysicsTrigger, AStepInsideAStepIsAnEngineFault) {
    BoxCollider& gate = AddGate("Gate", {0, 0, 0}, {4, 4, 4});
    AddCar("A", {0, 0, 0});
    ListenerOf(gate).onEnter = [this](BoxCollider&) { Physics::Of(scene).Step(); };
#ifdef NDEBUG
    EXPECT_THAT(Frame(), ElementsAre("Gate <- A", "A <- Gate"));
#else
    EXPECT_DEATH(Frame(), "engine assertion failed.*Physics::Step called from a trigger callback");
#endif
}

TEST_F(PhysicsTrigger, DestroyedCollidersLeaveTheWorld) {
    BoxCollider& gate = AddGate("Gate", {0, 0, 0});
    BoxCollider& car = AddCar("Car", {0, 0, 0});
    Frame();
    EXPECT_EQ(Physics::Of(scene).colliderCount(), 2u);
    Destroy(car);  // the collider alone; the object and its listener stay
    Frame();
    EXPECT_EQ(Physics::Of(scene).colliderCount(), 1u);
    scene.Find("Car")->AddComponent<BoxCollider>();
    EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
    (void)gate;
}

TEST_F(PhysicsTrigger, BoxesThatStoodStillLongAndThenMoveEnterWhereTheyAreNow) {
    // Boxes that stand still for a while are kept apart from moving ones; moving again must take
    // them along at once, whichever side moves.
    struct Case {
        const char* what;
        int stillFrames;
        bool gateMoves;
    };
    const Case cases[] = {
        {"car moves at once", 0, false},
        {"car moves after standing long", 100, false},
        {"gate moves onto a car that stood long", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& gate = AddGate("Gate", {0, 0, 0}, {4, 2, 4});
        BoxCollider& car = AddCar("Car", {10, 0, 0});
        for (int frame = 0; frame < c.stillFrames; ++frame) {
            ASSERT_THAT(Frame(), IsEmpty());
        }
        (c.gateMoves ? gate : car).transform().SetPosition(c.gateMoves ? Vector3(9, 0, 0) : Vector3(1, 0, 0));
        EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
        for (int frame = 0; frame < c.stillFrames; ++frame) {
            ASSERT_THAT(Frame(), IsEmpty());
        }
        // Out and back in after standing inside for long.
        LeaveAndComeBack(gate, car);
    }
}

TEST_F(PhysicsTrigger, PairsOfBoxesAtRestEnterOnceAndAgainOnlyWhenTheyMeetAnew) {
    // A gate and a car overlapping, both standing still long enough to be kept as a still pair;
    // then one thing happens to them while they stand, and they stand long again.
    constexpr int kLong = 100;
    struct Case {
        const char* what;
        std::function<void(BoxCollider& gate, BoxCollider& car)> change;
        std::vector<std::string> enters;
    };
    const Case cases[] = {
        {"nothing", [](BoxCollider&, BoxCollider&) {}, {}},
        {"the car moves but stays inside",
         [](BoxCollider&, BoxCollider& car) {
             car.transform().SetPosition({0.5f, 0, 0});
         },
         {}},
        {"the gate moves but stays over the car",
         [](BoxCollider& gate, BoxCollider&) {
             gate.transform().SetPosition({-0.5f, 0, 0});
         },
         {}},
        {"the car is switched off and on between two steps",
         [](BoxCollider&, BoxCollider& car) {
             car.SetEnabled(false);
             car.SetEnabled(true);
         },
         {"Gate <- Car", "Car <- Gate"}},
        {"the gate stops being a trigger", [](BoxCollider& gate, BoxCollider&) { gate.SetIsTrigger(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider& gate = AddGate("Gate", {0, 0, 0}, {4, 2, 4});
        BoxCollider& car = AddCar("Car", {0, 0, 0});
        EXPECT_THAT(Frame(), ElementsAre("Gate <- Car", "Car <- Gate"));
        for (int frame = 0; frame < kLong; ++frame) {
            ASSERT_THAT(Frame(), IsEmpty());
        }
        c.change(gate, car);
        EXPECT_EQ(Frame(), c.enters);
        for (int frame = 0; frame < kLong; ++frame) {
            ASSERT_THAT(Frame(), IsEmpty());
        }
        // Out and back in, as a still pair again: one entry.
        gate.SetIsTrigger(true);
        LeaveAndComeBack(gate, car);
    }
}

TEST_F(PhysicsTrigger, BoxesThatSettleTogetherEnterInTheOrderTheyWereMade) {
    // Two gates and three cars made overlapping in one frame, then left to stand: the entries come
    // once, by the order the colliders were made; when a car leaves one still gate and reaches the
    // other, only that is new.
    BoxCollider& car = AddCar("Car1", {0, 0, 0});
    AddGate("GateB", {0, 0, 0}, {3, 2, 3});
    AddCar("Car2", {0, 0, 0.5f});
    AddGate("GateA", {0, 0, 0.5f}, {3, 2, 3});
    AddGate("GateC", {20, 0, 0}, {3, 2, 3});
    EXPECT_THAT(Frame(),
                ElementsAre("GateB <- Car1", "Car1 <- GateB", "GateA <- Car1", "Car1 <- GateA", "GateB <- Car2",
                            "Car2 <- GateB", "GateB <- GateA", "GateA <- GateB", "GateA <- Car2", "Car2 <- GateA"));
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_THAT(Frame(), IsEmpty());
    }
    car.transform().SetPosition({20, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("GateC <- Car1", "Car1 <- GateC"));
    car.transform().SetPosition({0, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("GateB <- Car1", "Car1 <- GateB", "GateA <- Car1", "Car1 <- GateA"));
}

TEST_F(PhysicsTrigger, StillCarsTakenFromAStillCrowdInAnyOrderLeaveTheOthersPaired) {
    // Two gates over one spot and seven cars standing in both, all still; cars then go one by
    // one, out of the order they came, destroyed or driven off. Those left stay quiet, and each
    // pair held still is broken when one side moves: every car left enters both gates again.
    BoxCollider& gateA = AddGate("GateA", {0, 0, 0}, {4, 2, 4});
    AddGate("GateB", {0, 0, 0.5f}, {4, 2, 4});
    std::vector<BoxCollider*> cars;
    for (int i = 0; i < 7; ++i) {
        cars.push_back(&AddCar("Car" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}));
    }
    Frame();
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_THAT(Frame(), IsEmpty());
    }
    const struct {
        int car;
        bool destroyed;
    } goes[] = {{3, true}, {0, false}, {6, true}, {1, true}, {5, false}};
    for (const auto& go : goes) {
        SCOPED_TRACE("Car" + std::to_string(go.car));
        if (go.destroyed) {
            scene.Destroy(cars[static_cast<std::size_t>(go.car)]->gameObject());
        } else {
            cars[static_cast<std::size_t>(go.car)]->transform().SetPosition({30, 0, 0});
        }
        ASSERT_THAT(Frame(), IsEmpty());
    }
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_THAT(Frame(), IsEmpty());
    }
    // Car2 and Car4 are left; the gate going off and back meets each of them anew.
    gateA.transform().SetPosition({0, 0, 40});
    EXPECT_THAT(Frame(), IsEmpty());
    gateA.transform().SetPosition({0, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("GateA <- GateB", "GateB <- GateA", "GateA <- Car2", "Car2 <- GateA",
                                     "GateA <- Car4", "Car4 <- GateA"));
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_THAT(Frame(), IsEmpty());
    }
    cars[4]->transform().SetPosition({30, 0, 0});
    EXPECT_THAT(Frame(), IsEmpty());
    cars[4]->transform().SetPosition({0, 0, 0});
    EXPECT_THAT(Frame(), ElementsAre("GateA <- Car4", "Car4 <- GateA", "GateB <- Car4", "Car4 <- GateB"));
}

TEST_F(PhysicsTrigger, ATriggerThatGoesToAndFroEntersEveryBoxOnItsWayEveryPass) {
    // An obstacle eased back and forth across a row of cars: it never rests, it slows to a crawl
    // at both ends, and the cars it meets stand still long enough to be kept at rest (one slides
    // slowly along the row). Every frame enters exactly the overlaps new in it.
    constexpr float kGateHalfX = 2.0f;
    constexpr float kCarHalf = 0.5f;
    constexpr int kPeriod = 150;
    const float carsX[] = {-9.0f, -4.0f, 0.0f, 5.0f, 9.5f};
    AddGate("Gate", {-10, 0, 0}, {2.0f * kGateHalfX, 1.0f, 1.0f});
    std::vector<Vector3> cars;
    for (std::size_t i = 0; i < std::size(carsX); ++i) {
        cars.push_back({carsX[i], 0, 0});
        AddCar("C" + std::to_string(i), cars.back());
    }
    cars.push_back({-12, 0, 0.5f});
    Transform& slider = AddCar("Slider", cars.back()).transform();
    Transform& gate = scene.Find("Gate")->transform();
    std::vector<bool> before(cars.size(), false);
    int enters = 0;
    for (int frame = 0; frame < 3 * kPeriod; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float phase = static_cast<float>(frame % kPeriod) / static_cast<float>(kPeriod);
        const Vector3 at{-10.0f + 20.0f * (0.5f - 0.5f * std::cos(phase * 6.2831853f)), 0, 0};
        gate.SetPosition(at);
        cars.back().x = -12.0f + 0.05f * static_cast<float>(frame);
        slider.SetPosition(cars.back());
        std::vector<std::string> expected;
        for (std::size_t c = 0; c < cars.size(); ++c) {
            const Vector3 d = glm::abs(at - cars[c]);
            const bool now = d.x <= kGateHalfX + kCarHalf && d.y <= 0.5f + kCarHalf && d.z <= 0.5f + kCarHalf;
            if (now && !before[c]) {
                const std::string car = c + 1 == cars.size() ? "Slider" : "C" + std::to_string(c);
                expected.push_back("Gate <- " + car);
                expected.push_back(car + " <- Gate");
                ++enters;
            }
            before[c] = now;
        }
        ASSERT_EQ(Frame(), expected);
    }
    EXPECT_GE(enters, 5 * 5);
}

TEST_F(PhysicsTrigger, ACrowdThatOvertakesItselfEntersExactlyWhatItOverlaps) {
    // Cars wander through a field of gates, first spread along x, then along z, with some standing
    // still for a while; every frame's enters must be exactly the overlaps new in that frame, in
    // the order the colliders were made (gates first, then cars).
    constexpr int kGates = 6;
    constexpr int kCars = 150;
    constexpr float kGateHalf = 2.0f;
    constexpr float kCarHalf = 0.5f;
    std::vector<Vector3> gates;
    for (int i = 0; i < kGates; ++i) {
        gates.push_back({static_cast<float>(i % 3) * 9.0f - 9.0f, 0, static_cast<float>(i / 3) * 12.0f - 6.0f});
        AddGate("G" + std::to_string(i), gates.back(), Vector3(2.0f * kGateHalf));
    }
    std::uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    std::vector<Transform*> cars;
    std::vector<Vector3> positions;
    for (int i = 0; i < kCars; ++i) {
        positions.push_back({next() * 20.0f, 0, next() * 2.0f});
        cars.push_back(&AddCar("C" + std::to_string(i), positions.back()).transform());
    }
    const auto overlaps = [&](int gate, int car) {
        const Vector3 d = glm::abs(gates[static_cast<std::size_t>(gate)] - positions[static_cast<std::size_t>(car)]);
        return d.x <= kGateHalf + kCarHalf && d.y <= kGateHalf + kCarHalf && d.z <= kGateHalf + kCarHalf;
    };
    std::vector<bool> before(kGates * kCars, false);
    for (int frame = 0; frame < 160; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const bool alongZ = frame >= 60;
        for (int i = 0; i < kCars; ++i) {
            // The even cars stand still for 40 frames in the middle of the run.
            if (i % 2 == 0 && frame >= 90 && frame < 130) {
                continue;
            }
            Vector3& position = positions[static_cast<std::size_t>(i)];
            position += alongZ ? Vector3(next() * 0.3f, 0, next() * 1.5f) : Vector3(next() * 1.5f, 0, next() * 0.3f);
            position = glm::clamp(position, Vector3(-20, 0, -20), Vector3(20, 0, 20));
            cars[static_cast<std::size_t>(i)]->SetPosition(position);
        }
        std::vector<std::string> expected;
        for (int g = 0; g < kGates; ++g) {
            for (int c = 0; c < kCars; ++c) {
                const bool now = overlaps(g, c);
                if (now && !before[static_cast<std::size_t>(g * kCars + c)]) {
                    const std::string gate = "G" + std::to_string(g);
                    const std::string car = "C" + std::to_string(c);
                    expected.push_back(gate + " <- " + car);
                    expected.push_back(car + " <- " + gate);
                }
                before[static_cast<std::size_t>(g * kCars + c)] = now;
            }
        }
        ASSERT_EQ(Frame(), expected);
    }
}

}  // namespace
}  // namespace engine
