// SPDX-License-Identifier: MIT
#include "engine/time/FrameGenerator.hpp"

#include "support/LocalProbe.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using LocalProbe = engine::test::LocalProbe;

// Writes what it does into `log`, yielding a frame after each of `count` marks.
FrameGenerator Marks(std::vector<std::string>& log, const std::string name, const int count) {
    // The name is passed by value so that the coroutine keeps its own copy; a reference to the
    // temporary string made from "m" would dangle by the first pull. The log is kept by reference
    // and must outlive the generator.
    for (int i = 0; i < count; ++i) {
        log.push_back(name + std::to_string(i));
        co_yield FrameDue{};
    }
    // Reached on the pull after the last yield, the one for which Next returns false.
    log.push_back(name + " ends");
}

FrameGenerator Nested(std::vector<std::string>& log) {
    log.push_back("before");
    // The inner generator does not pass its frames on by itself: each successful pull has to be
    // followed by a yield here. It lives as long as the loop, so it is gone before "after" is
    // logged.
    for (auto inner = Marks(log, "inner", 2); inner.Next();) {
        log.push_back("frame");
        co_yield FrameDue{};
    }
    log.push_back("after");
}

FrameGenerator FailsAfterOneFrame(bool& localFreed) {
    const LocalProbe local(localFreed);
    co_yield FrameDue{};
    // Thrown during the second pull, so the local is already unwound when the caller sees the
    // exception.
    throw std::runtime_error("the route has no points");
}

// The two flags tell an ending from a dropping: a local freed without the resume mark means that
// the body was destroyed at its yield.
FrameGenerator HoldsALocal(bool& localFreed, bool& resumedPastTheYield) {
    const LocalProbe local(localFreed);
    co_yield FrameDue{};
    resumedPastTheYield = true;
}

// Pulls a generator to its end, noting each frame it yields.
void PullAll(FrameGenerator& generator, std::vector<std::string>& log) {
    // The last pull, which returns false, adds no bar, so the bars count exactly the yielded
    // frames.
    while (generator.Next()) {
        log.push_back("|");
    }
}

TEST(FrameGenerator, RunsNothingUntilPulledThenStopsAtEachYieldInOrder) {
    std::vector<std::string> log;
    FrameGenerator generator = Marks(log, "m", 2);
    EXPECT_TRUE(log.empty());
    PullAll(generator, log);
    EXPECT_EQ(log, (std::vector<std::string>{"m0", "|", "m1", "|", "m ends"}));
    // Pulling a finished generator again is allowed and goes on returning false.
    EXPECT_FALSE(generator.Next());
}

TEST(FrameGenerator, ABodyThatReturnsAtOnceYieldsNoFrame) {
    std::vector<std::string> log;
    FrameGenerator generator = Marks(log, "m", 0);
    EXPECT_FALSE(generator.Next());
    EXPECT_EQ(log, (std::vector<std::string>{"m ends"}));
}

TEST(FrameGenerator, AnInnerGeneratorPulledByHandKeepsItsFramesInPlace) {
    std::vector<std::string> log;
    FrameGenerator generator = Nested(log);
    PullAll(generator, log);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "inner0", "frame", "|", "inner1", "frame", "|", "inner ends",
                                             "after"}));
}

TEST(FrameGenerator, AFailureIsRethrownFromNextOnceAndTheGeneratorIsFinishedAfter) {
    bool localFreed = false;
    FrameGenerator generator = FailsAfterOneFrame(localFreed);
    EXPECT_TRUE(generator.Next());
    try {
        generator.Next();
        // Reached only if the second pull returns normally.
        FAIL() << "the body's failure did not reach the puller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the route has no points");
    }
    EXPECT_TRUE(localFreed);
    // The exception was handed over once; a further pull reports the end and does not throw it
    // again.
    EXPECT_FALSE(generator.Next());
}

TEST(FrameGenerator, DroppingAnUnfinishedGeneratorEndsItAndFreesItsLocals) {
    bool localFreed = false;
    bool resumed = false;
    {
        // The block ends the generator's life while its body is suspended at the yield.
        FrameGenerator generator = HoldsALocal(localFreed, resumed);
        ASSERT_TRUE(generator.Next());
        EXPECT_FALSE(localFreed);
    }
    EXPECT_TRUE(localFreed);
    EXPECT_FALSE(resumed);
}

TEST(FrameGenerator, AMovedFromGeneratorIsEmptyAndTheNewOwnerGoesOn) {
    std::vector<std::string> log;
    FrameGenerator first = Marks(log, "m", 2);
    ASSERT_TRUE(first.Next());
    // The half-run body moves along with its position: the first owner logged "m0", and the second
    // continues with "m1".
    FrameGenerator second = std::move(first);
    // Reading the moved-from generator is intended here: it acts like a default-made one and has
    // no frame to give.
    EXPECT_FALSE(first.Next());
    EXPECT_TRUE(second.Next());
    EXPECT_FALSE(second.Next());
    EXPECT_EQ(log, (std::vector<std::string>{"m0", "m1", "m ends"}));
    EXPECT_FALSE(FrameGenerator().Next());
}

TEST(FrameGenerator, AssigningOverAnUnfinishedGeneratorEndsTheOldOne) {
    bool localFreed = false;
    bool resumed = false;
    std::vector<std::string> log;
    FrameGenerator generator = HoldsALocal(localFreed, resumed);
    ASSERT_TRUE(generator.Next());
    // Creating the new generator logs nothing, as its body waits for a pull; the assignment then
    // destroys the old body at its yield.
    generator = Marks(log, "m", 1);
    EXPECT_TRUE(localFreed);
    EXPECT_FALSE(resumed);
    PullAll(generator, log);
    EXPECT_EQ(log, (std::vector<std::string>{"m0", "|", "m ends"}));
}

}  // namespace
}  // namespace engine
