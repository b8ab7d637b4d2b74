// SPDX-License-Identifier: MIT
#include "engine/core/Ref.hpp"

#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks references that notice when their object has been destroyed. Each test makes objects in a
// Scene, takes Refs to them, destroys some and then asks the Refs whether they are alive, what
// they equal and whether they still reach through. Destroy is followed by a tick before the Refs
// are judged, while DestroyImmediate needs none. This component exists only to give the tests a
// type and a value of their own.
class Marker final : public Component {
public:
    int value = 7;
};

TEST(Ref, DiesWithItsObjectAndRefusesToReachThrough) {
    Scene scene;
    GameObject& car = scene.CreateGameObject("Car");
    const Ref<GameObject> object(car);
    const Ref<Transform> transform(car.transform());
    const Ref<Marker> marker(car.AddComponent<Marker>());
    ASSERT_TRUE(object && transform && marker);
    EXPECT_EQ(marker->value, 7);

    Destroy(car);
    // Without this frame the checks below could come too early, as Destroy is not the immediate
    // kind.
    scene.Tick();

    EXPECT_FALSE(object.alive());
    EXPECT_FALSE(transform.alive());
    EXPECT_FALSE(marker);
    EXPECT_EQ(marker.get(), nullptr);
    EXPECT_TRUE(object == nullptr);
    // The cast to void marks the result as unused on purpose; only the throw matters.
    EXPECT_THROW(static_cast<void>(object->name()), MissingReferenceError);
    EXPECT_THROW(static_cast<void>(marker->value), MissingReferenceError);
    EXPECT_THROW(static_cast<void>(*transform), MissingReferenceError);
}

TEST(Ref, AReusedSlotDoesNotReviveAnOldReference) {
    Scene scene;
    GameObject& first = scene.CreateGameObject("First");
    const Ref<GameObject> old(first);
    // Copied now, because first must not be touched once it has been destroyed.
    const InstanceId oldId = first.instanceId();
    scene.DestroyImmediate(first);

    GameObject& second = scene.CreateGameObject("Second");
    ASSERT_EQ(second.instanceId().index, oldId.index) << "the test needs the freed slot to be handed out again";

    const Ref<GameObject> fresh(second);
    EXPECT_FALSE(old.alive());
    // Slot reuse is the dangerous case: a Ref that compared the index alone would reach "Second"
    // through a reference to "First".
    EXPECT_THROW(static_cast<void>(old->name()), MissingReferenceError);
    EXPECT_TRUE(fresh.alive());
    EXPECT_FALSE(old == fresh);
    EXPECT_EQ(fresh->name(), "Second");
}

TEST(Ref, ComparesByIdentity) {
    Scene scene;
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    const Ref<GameObject> a1(a);
    // Made from a pointer where a1 was made from a reference; both must name the same object.
    const Ref<GameObject> a2(&a);
    const Ref<GameObject> none;

    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == Ref<GameObject>(b));
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(none.alive());
    EXPECT_THROW(static_cast<void>(none->name()), MissingReferenceError);

    // A destroyed object's reference equals null, as the game's aliveness tests expect.
    scene.DestroyImmediate(a);
    EXPECT_TRUE(a1 == none);
}

TEST(Ref, ConvertsToABaseClassReferenceOfTheSameObject) {
    Scene scene;
    Marker& marker = scene.CreateGameObject("Car").AddComponent<Marker>();
    const Ref<Marker> typed(marker);
    const Ref<Component> base = typed;
    // The conversion to Component keeps pointing at the same marker, and the base reference
    // follows its death like the typed one.
    EXPECT_EQ(base.get(), &marker);

    scene.DestroyImmediate(marker.gameObject());
    EXPECT_FALSE(base.alive());
}

}  // namespace
}  // namespace engine
