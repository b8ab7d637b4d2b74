// SPDX-License-Identifier: MIT
#include "engine/render/Animator.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(AnimatorTest, LastTriggerStaysNamedWhileTheSharedNameTableGrows) {
    Scene scene;
    auto& animator = scene.CreateGameObject("Skin").AddComponent<Animator>();
    animator.SetTrigger("appear");
    // Many more names after it: the name handed out must stay the one that fired.
    for (int i = 0; i < 500; ++i) {
        Animator::StringToHash("animator-test-name-" + std::to_string(i));
    }
    EXPECT_EQ(animator.lastTrigger(), "appear");
    // Fired by hash alone, so the readable name has to come back out of the table that
    // StringToHash filled.
    animator.SetTrigger(Animator::StringToHash("animator-test-name-499"));
    EXPECT_EQ(animator.lastTrigger(), "animator-test-name-499");
}

TEST(AnimatorTest, TriggersAndBoolsOfOneNameAreKeptApartPerObject) {
    Scene scene;
    auto& first = scene.CreateGameObject("A").AddComponent<Animator>();
    auto& second = scene.CreateGameObject("B").AddComponent<Animator>();
    first.SetTrigger("bounce");
    // The hash and the text mean one trigger, so the two calls add up to a count of 2.
    first.SetTrigger(Animator::StringToHash("bounce"));
    first.SetBool("bounce", true);
    second.SetBool("bounce", false);

    EXPECT_EQ(first.triggerCount("bounce"), 2);
    EXPECT_TRUE(first.GetBool("bounce"));
    EXPECT_EQ(second.triggerCount("bounce"), 0);
    EXPECT_FALSE(second.GetBool("bounce"));
    EXPECT_EQ(second.lastTrigger(), "");
    // Clearing the flag must leave the trigger count of the same name alone.
    first.SetBool("bounce", false);
    EXPECT_FALSE(first.GetBool("bounce"));
    EXPECT_EQ(first.triggerCount("bounce"), 2);
    // Asking about a name nobody used is an answer, not an entry.
    EXPECT_EQ(first.triggerCount("animator-test-never-used"), 0);
    EXPECT_FALSE(first.GetBool("animator-test-never-used"));
}

}  // namespace
}  // namespace engine
