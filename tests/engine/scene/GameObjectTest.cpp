// SPDX-License-Identifier: MIT
#include "engine/scene/GameObject.hpp"

#include "engine/scene/Component.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// How the game recognises a car whatever its view class is.
class IFinisher {
public:
    virtual ~IFinisher() = default;
    virtual void Finish() = 0;
};

// Does not implement IFinisher, so a lookup by interface has to pass over it even though it is
// added first.
class Engine final : public Component {};

class CarView final : public Component, public IFinisher {
public:
    void Finish() override { ++finished; }
    int finished = 0;
};

// A second implementer on the same object, there to give the interface lookup two candidates to
// choose between.
class SpareCarView final : public Component, public IFinisher {
public:
    void Finish() override {}
};

TEST(GameObject, FindsTheFirstComponentByClassOrByInterface) {
    Scene scene;
    GameObject& car = scene.CreateGameObject("Car");
    Engine& engine = car.AddComponent<Engine>();
    CarView& view = car.AddComponent<CarView>();
    car.AddComponent<SpareCarView>();

    EXPECT_EQ(car.GetComponent<Engine>(), &engine);
    EXPECT_EQ(car.GetComponent<CarView>(), &view);
    IFinisher* finisher = car.GetComponent<IFinisher>();
    ASSERT_EQ(finisher, &view) << "the first one added wins";
    finisher->Finish();
    EXPECT_EQ(view.finished, 1);
    // Asking through a component searches its whole object: engine is no IFinisher itself, but its
    // sibling view is.
    EXPECT_EQ(engine.GetComponent<IFinisher>(), &view);

    GameObject& rock = scene.CreateGameObject("Rock");
    rock.AddComponent<Engine>();
    // No match gives a null pointer rather than an error, for an interface and for a class alike.
    EXPECT_EQ(rock.GetComponent<IFinisher>(), nullptr);
    EXPECT_EQ(rock.GetComponent<CarView>(), nullptr);
}

TEST(GameObject, FindsComponentsInChildrenDepthFirstSkippingInactiveOnes) {
    Scene scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& hidden = scene.CreateGameObject("Hidden", &root.transform());
    CarView& hiddenView = hidden.AddComponent<CarView>();
    hidden.SetActive(false);
    GameObject& shown = scene.CreateGameObject("Shown", &root.transform());
    GameObject& deep = scene.CreateGameObject("Deep", &shown.transform());
    CarView& deepView = deep.AddComponent<CarView>();

    // Hidden is the first child but inactive, so the search moves on to Shown, which has no match,
    // and down to Deep.
    EXPECT_EQ(root.GetComponentInChildren<IFinisher>(), &deepView);
    // Passing true includes inactive objects, and Hidden then wins because it comes before Shown.
    EXPECT_EQ(root.GetComponentInChildren<IFinisher>(true), &hiddenView);
    // The search begins with the object it is called on, not with its children.
    EXPECT_EQ(deep.GetComponentInChildren<CarView>(), &deepView);
    EXPECT_EQ(root.GetComponentInChildren<Engine>(), nullptr);
}

}  // namespace
}  // namespace engine
