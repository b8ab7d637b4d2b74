// SPDX-License-Identifier: MIT
#include "track/CountChangerEntity.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameTestScene.hpp"
#include "track/FakeCar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using test::FakeCar;
using test::FakeFollower;
using test::SpawnFakeCar;
using CountEvent = Tamber::Reactive::ReactiveEvent<std::shared_ptr<const CountChangerObj>>;

// Checks a gate built from the shipped template by driving things into it and reading what it
// shows and sends. Gate makes the record and CountChangerRig builds the entity from it, with its
// own recording haptics and a subscription that stores each raised record in `raised`. A test then
// places a car at the gate's default spot, z 20, and ticks the scene, which is when the physics
// step reports the contact. Results are read from the rig afterwards: label, tint, mesh, effects,
// collider, pulses and raised records. Each rig owns a whole scene, so cases in a loop share
// nothing.
std::shared_ptr<const CountChangerObj> Gate(ChangeType type, int value, engine::Vector3 position = {0, 0, 20}) {
    auto record = std::make_shared<CountChangerObj>();
    record->position = position;
    record->type = type;
    record->value = value;
    return record;
}

// One gate built from the shipped template, with the level's event recording what it is raised with.
class CountChangerRig {
public:
    // The recorder goes into the scene's services and the subscription is made before the entity
    // exists, so whatever the entity does from its construction on is captured. The default record
    // is a plus gate of 3, which is why tests that take the default look for "+3".
    explicit CountChangerRig(std::shared_ptr<const CountChangerObj> record = Gate(ChangeType::plus, 3)) {
        world.scene().services().haptics = haptics;
        // The callback holds `this`, so the rig has to stay where it was built for as long as the
        // event can be raised.
        subscription = manipulateCarsCount->SubscribeWithSkip(
            [this](const std::shared_ptr<const CountChangerObj>& given) { raised.push_back(given); });
        entity =
            std::make_shared<CountChangerEntity>(CountChangerEntity::Ctx{.View = world.content().prefabs->countChanger,
                                                                         .Changer = record,
                                                                         .ManipulateCarsCount = manipulateCarsCount});
        gate = world.scene().Find("CountChanger");
    }
    // Runs while the members are still alive, so the entity is taken down before its scene and
    // event. A test may already have disposed the entity itself, so Dispose has to bear a second
    // call.
    ~CountChangerRig() { entity->Dispose(); }

    // The path is relative to the gate's root, with slashes between levels. Neither the gate nor
    // the found child is checked, so call it only while the gate stands and with a path the
    // template has.
    engine::GameObject& Part(const char* path) const { return gate->transform().Find(path)->gameObject(); }
    std::string Label() const { return Part("gates/label").GetComponent<engine::Text>()->text(); }
    engine::Vector4 Tint() const { return Part("gates/arch").GetComponent<engine::MeshRenderer>()->material().color; }

    test::GameTestScene world;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<CountEvent> manipulateCarsCount = std::make_shared<CountEvent>();
    // Declared before the subscription and so destroyed after it: the callback's target outlives
    // the subscription.
    std::vector<std::shared_ptr<const CountChangerObj>> raised;
    engine::Subscription subscription;
    std::shared_ptr<CountChangerEntity> entity;
    // A reference that turns false once the object is gone, which lets tests ask whether the gate
    // still exists.
    engine::Ref<engine::GameObject> gate;
};

// No frame is ticked here, so the label, tint and mesh must already be right when the entity's
// constructor returns.
TEST(CountChangerEntity, LabelsTintsAndShapesTheGateByItsOperation) {
    struct Case {
        ChangeType type;
        int value;
        const char* label;
        bool adds;
    };
    // The last row casts 7, which is none of the four operations above it, and expects the gate to
    // read as a plus: "+5" with the adding look.
    const Case cases[] = {
        {ChangeType::plus, 3, "+3", true},           {ChangeType::minus, 2, "-2", false},
        {ChangeType::multiply, 2, "X2", true},       {ChangeType::devide, 2, "/2", false},
        {static_cast<ChangeType>(7), 5, "+5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CountChangerRig rig(Gate(c.type, c.value));
        EXPECT_EQ(rig.Label(), c.label);
        const engine::Vector4 tint = rig.Tint();
        // Pins just the leaning of the colour, more green than red for a gate that adds, so shades
        // can be retuned without touching the test.
        EXPECT_EQ(tint.g > tint.r, c.adds);
        EXPECT_EQ(rig.Part("gates/arch").GetComponent<engine::MeshRenderer>()->mesh()->name(),
                  c.adds ? "gate_arch" : "gate_arch_remove");
    }
}

// The record asks for y 5 and the gate must stand at y -0.38, while x, z and the 30 degree turn
// are kept from the record.
TEST(CountChangerEntity, StandsOnTheTrackWhateverHeightTheLevelGives) {
    auto record = std::make_shared<CountChangerObj>();
    record->position = {-5, 5, 22};
    record->rotation = engine::Euler(0, 30, 0);
    const CountChangerRig rig(record);
    ASSERT_TRUE(rig.gate);
    EXPECT_TRUE(engine::Approximately(rig.gate->transform().position(), {-5, -0.38f, 22}));
    // Compares where the two rotations point instead of their components, as a quaternion and its
    // negative are the same turn.
    EXPECT_LT(engine::Angle(rig.gate->transform().forward(), record->rotation * engine::kForward), 0.01f);
}

TEST(CountChangerEntity, OnlyTheFirstCarOfTheConvoyChangesTheCount) {
    struct Case {
        const char* name;
        bool sameFrame;  // the whole convoy reaches the gate in one physics step
    };
    for (const Case& c : {Case{"one after another", false}, Case{"side by side", true}}) {
        SCOPED_TRACE(c.name);
        CountChangerRig rig;
        engine::Scene& scene = rig.world.scene();
        // At z 10, 6 and 2 the cars are all short of the gate at z 20, so the tick that follows
        // must raise nothing.
        std::vector<FakeCar*> convoy{&SpawnFakeCar(scene, "Leader", {0, -0.33f, 10}),
                                     &SpawnFakeCar<FakeFollower>(scene, "Follower1", {0, -0.33f, 6}),
                                     &SpawnFakeCar<FakeFollower>(scene, "Follower2", {0, -0.33f, 2})};
        scene.Tick();
        EXPECT_TRUE(rig.raised.empty());

        // The cars land at x -1.5, 0 and 1.5. Their boxes are one unit wide, so they stand side by
        // side with half a unit between them, all within the gate.
        float x = -1.5f;
        for (FakeCar* car : convoy) {
            car->transform().SetPosition({x, -0.33f, 20});
            x += 1.5f;
            // When the cars come one after another, each gets a physics step of its own, and those
            // already there stay inside the gate. Side by side, all three wait for the single tick
            // after the loop.
            if (!c.sameFrame) {
                scene.Tick();
            }
        }
        scene.Tick();

        // Stops the test here on a wrong count, because front() on an empty vector is undefined.
        ASSERT_EQ(rig.raised.size(), 1u);
        EXPECT_EQ(rig.raised.front()->value, 3);
        EXPECT_THAT(rig.haptics->played(), ::testing::ElementsAre(engine::HapticKind::MediumImpact));
        EXPECT_EQ(rig.Part("gates").GetComponent<engine::Animator>()->triggerCount("pop"), 1);
        EXPECT_TRUE(rig.Part("fx").activeSelf());
        EXPECT_FALSE(rig.Part("fx2").activeSelf());
        // With its collider off the gate can't be touched by cars that come later.
        EXPECT_FALSE(rig.gate->GetComponent<engine::BoxCollider>()->enabled());
        // A gate must call neither Crash nor Finish on a car. Both counters only go up, so a sum
        // of 0 means both are 0.
        for (const FakeCar* car : convoy) {
            EXPECT_EQ(car->crashes + car->finishes, 0);
        }
    }
}

// The spent gate does not blink out: its banner and value swell a little, then shrink to nothing
// within 0.35 s of game time, and then the gate is gone.
TEST(CountChangerEntity, APassedGatePopsAndShrinksAwayWithItsValue) {
    CountChangerRig rig;
    engine::Scene& scene = rig.world.scene();
    // Read before any car arrives, as the full size that later sizes are divided by.
    const float fontSize = rig.Part("gates/label").GetComponent<engine::Text>()->fontSize();
    // The value's size on screen as the renderer would draw it this frame, 0 when it is not drawn.
    const auto drawnScale = [&scene, fontSize] {
        // A new list for each call, so labels collected in an earlier frame can't be mistaken for
        // this one's.
        engine::RenderList list;
        list.Collect(scene, engine::Time::time());
        for (const engine::WorldLabel& label : list.labels()) {
            if (label.text == "+3") {
                return label.fontSize / fontSize;
            }
        }
        return 0.0f;
    };
    scene.Tick();
    EXPECT_FLOAT_EQ(drawnScale(), 1.0f);

    SpawnFakeCar(scene, "Leader", {0, -0.33f, 20});
    scene.Tick();
    ASSERT_EQ(rig.raised.size(), 1u);
    // The clock starts after the tick in which the car hit, so the contact frame counts as 0 s.
    const float passed = engine::Time::time();
    float largest = 0.0f;
    float goneAfter = -1.0f;
    float last = drawnScale();
    // Each pass judges the size sampled after the previous tick, beginning with the contact frame
    // itself. The loop ends at the first frame in which the value isn't drawn, or after 60 frames
    // with goneAfter still -1, which the check for at least 0 then reports.
    for (int frame = 0; frame < 60 && goneAfter < 0.0f; ++frame) {
        largest = std::max(largest, last);
        if (last == 0.0f) {
            goneAfter = engine::Time::time() - passed;
        }
        scene.Tick();
        last = drawnScale();
    }
    EXPECT_GT(largest, 1.1f) << "it swells before it shrinks";
    EXPECT_GE(goneAfter, 0.0f) << "it shrinks away";
    // At 60 ticks a second 0.35 s is exactly 21 frames, so the small slack keeps float rounding
    // from failing a gate that ends on that last frame.
    EXPECT_LE(goneAfter, 0.35f + 1e-4f);
    scene.Tick();
    // The gate's object is still there, as Part has to find its child; it is the "gates" part that
    // has been switched off.
    EXPECT_FALSE(rig.Part("gates").activeSelf()) << "nothing of a spent gate is left";
}

// A gate that adds pulses and sounds of gain, one that takes away of loss, as its banner is tinted.
TEST(CountChangerEntity, AGatePulsesGainOrLossAsItsBannerReads) {
    // The pulse is the same MediumImpact for both operations that add and Warning for both that
    // take away. The cast 7 again has to behave as a plus.
    const struct {
        ChangeType type;
        int value;
        engine::HapticKind pulse;
    } cases[] = {
        {ChangeType::plus, 3, engine::HapticKind::MediumImpact},
        {ChangeType::multiply, 2, engine::HapticKind::MediumImpact},
        {ChangeType::minus, 2, engine::HapticKind::Warning},
        {ChangeType::devide, 2, engine::HapticKind::Warning},
        {static_cast<ChangeType>(7), 5, engine::HapticKind::MediumImpact},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CountChangerRig rig(Gate(c.type, c.value));
        SpawnFakeCar(rig.world.scene(), "Leader", {0, -0.33f, 20});
        rig.world.scene().Tick();
        // ElementsAre also fixes the number: exactly one pulse for the pass.
        EXPECT_THAT(rig.haptics->played(), ::testing::ElementsAre(c.pulse));
    }
}

TEST(CountChangerEntity, RaisesTheGatesOwnRecord) {
    const auto record = Gate(ChangeType::devide, 4);
    CountChangerRig rig(record);
    SpawnFakeCar(rig.world.scene(), "Leader", {0, -0.33f, 20});
    rig.world.scene().Tick();
    ASSERT_EQ(rig.raised.size(), 1u);
    // Compares pointers, not contents: listeners get the very record the gate was built with, and
    // a copy with equal fields would fail.
    EXPECT_EQ(rig.raised.front(), record);
}

TEST(CountChangerEntity, SomethingThatIsNotACarLeavesTheGateArmed) {
    CountChangerRig rig;
    engine::Scene& scene = rig.world.scene();
    // The stone has the same box as a fake car but no IFinisher, so the contact happens and the
    // gate has to turn it down by what the object is.
    test::SpawnNonCar(scene, {0, -0.33f, 20});
    scene.Tick();
    EXPECT_TRUE(rig.raised.empty());
    EXPECT_TRUE(rig.haptics->played().empty());
    EXPECT_TRUE(rig.Part("gates").activeSelf());
    EXPECT_TRUE(rig.gate->GetComponent<engine::BoxCollider>()->enabled());

    // The stone is still inside the gate when the car arrives, so an ignored contact must not use
    // up or block the one real pass.
    SpawnFakeCar(scene, "Leader", {0, -0.33f, 20});
    scene.Tick();
    EXPECT_EQ(rig.raised.size(), 1u);
}

TEST(CountChangerEntity, TheGateGoesWithTheLevelAndHearsNothingAfterwards) {
    CountChangerRig rig;
    engine::Scene& scene = rig.world.scene();
    // Disposed before the car exists, so the tick below finds a car standing where the gate was.
    // The reference to the gate is checked after that tick.
    rig.entity->Dispose();
    SpawnFakeCar(scene, "Leader", {0, -0.33f, 20});
    scene.Tick();
    EXPECT_FALSE(rig.gate);
    EXPECT_TRUE(rig.raised.empty());
    EXPECT_TRUE(rig.haptics->played().empty());
}

TEST(CountChangerEntity, ATemplateWithoutTheGateViewIsRefusedByName) {
    test::GameTestScene world;
    world.scene().Tick();
    // Counted after one tick and compared after another, so both counts are taken from a settled
    // scene.
    const std::size_t before = world.scene().objectCount();
    const auto coin = world.content().prefabs->coin;
    try {
        // The constructor has to throw: the coin template lacks the CountChangerView the entity
        // needs. The error must point at the coin's file and name the missing component, so a
        // content author knows what to mend.
        CountChangerEntity entity(CountChangerEntity::Ctx{
            .View = coin, .Changer = Gate(ChangeType::plus, 1), .ManipulateCarsCount = std::make_shared<CountEvent>()});
        FAIL() << "built a gate from the coin template";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.file(), coin->file());
        EXPECT_THAT(error.expectation(), ::testing::HasSubstr("CountChangerView"));
    }
    world.scene().Tick();
    // A refused build must leave no half-made copy of the template in the scene.
    EXPECT_EQ(world.scene().objectCount(), before);
}

}  // namespace
}  // namespace Pellworth
