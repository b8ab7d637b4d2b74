// SPDX-License-Identifier: MIT
#include "art/GameArt.hpp"

#include <gtest/gtest.h>

namespace Pellworth {
namespace {

// The game's shapes and effects are named by every test that reads content or draws a car, in
// whatever order the tests run, so the test programs register them before the first test as the
// game does before it reads content.
class GameArtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { RegisterGameArt(); }
};

// gtest owns the environments it is given.
[[maybe_unused]] const ::testing::Environment* const kGameArt =
    ::testing::AddGlobalTestEnvironment(new GameArtEnvironment);  // NOLINT(cppcoreguidelines-owning-memory)

}  // namespace
}  // namespace Pellworth
