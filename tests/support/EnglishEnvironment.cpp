// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>

namespace Pellworth {
namespace {

// The tests read the game's English texts, whatever language the machine that runs them speaks;
// a test that wants another language sets CONVOY_LANG itself.
class EnglishEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { setenv("CONVOY_LANG", "en", 0); }
};

// gtest owns the environments it is given.
[[maybe_unused]] const ::testing::Environment* const kEnglish =
    ::testing::AddGlobalTestEnvironment(new EnglishEnvironment);  // NOLINT(cppcoreguidelines-owning-memory)

}  // namespace
}  // namespace Pellworth
