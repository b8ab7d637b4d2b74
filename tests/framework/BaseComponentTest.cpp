// SPDX-License-Identifier: MIT
#include "framework/BaseComponent.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Awaitables.hpp"
#include "support/LocalProbe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tamber::Framework {
namespace {

// A component with state worth releasing: plain values, a shared object that can be watched from
// outside, and a pointer to a counter that belongs to the test, since the view itself is gone by
// the time the count is read.
class CounterView final : public BaseComponent {
public:
    std::vector<int> shown{1, 2, 3};
    std::shared_ptr<int> shared = std::make_shared<int>(5);
    int* releases = nullptr;

protected:
    void ReleaseFields() override {
        if (releases) {
            ++*releases;
        }
        shown.clear();
        shared.reset();
    }
};

using LocalProbe = engine::test::LocalProbe;

// This routine never ends by itself, so its local can be freed only by cancelling it. It writes
// through references, so the test's variables must outlive it.
engine::Task CountUp(bool& localFreed, int& steps) {
    const LocalProbe local(localFreed);
    for (;;) {
        co_await engine::NextFrame();
        ++steps;
    }
}

TEST(BaseComponent, DestroyingItCancelsKeptRoutinesAndLetsGoOfItsState) {
    engine::Scene scene;
    CounterView& view = scene.CreateGameObject("Counter").AddComponent<CounterView>();
    int releases = 0;
    view.releases = &releases;
    const engine::Ref<CounterView> ref(view);
    // A weak pointer does not keep the object alive, so its expiry proves that the view let go.
    const std::weak_ptr<int> shared = view.shared;
    bool localFreed = false;
    int steps = 0;
    ASSERT_NE(view.KeepOperation(CountUp(localFreed, steps)), nullptr);
    scene.Tick();
    ASSERT_EQ(steps, 1);

    // Destroying takes effect at the end of the next tick: the routine still runs in that frame
    // and reaches 2. The second tick would make it 3 if it had not been cancelled.
    engine::Destroy(view.gameObject());
    scene.Tick();
    scene.Tick();

    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(steps, 2) << "it still had the frame it was destroyed in";
    EXPECT_TRUE(localFreed);
    EXPECT_TRUE(shared.expired());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(scene.time().scheduler().pendingCount(), 0u);
}

TEST(BaseComponent, RefusesNothingToKeepWithAnError) {
    engine::Scene scene;
    CounterView& view = scene.CreateGameObject("Counter").AddComponent<CounterView>();
    engine::LogCapture log;
    // An empty task and a null awaiter both give null back, and each leaves its own error line.
    EXPECT_EQ(view.KeepOperation(engine::Task()), nullptr);
    EXPECT_EQ(view.KeepOperation(std::shared_ptr<IAwaiter>()), nullptr);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("can't keep null task"));
    EXPECT_THAT(log.lines()[1].text, ::testing::HasSubstr("can't keep null awaiter"));
    EXPECT_THAT(log.lines()[1].text, ::testing::HasSubstr("Counter"));
}

}  // namespace
}  // namespace Tamber::Framework
