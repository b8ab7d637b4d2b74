// SPDX-License-Identifier: MIT
#pragma once

#include "engine/platform/TempFolder.hpp"

#include <filesystem>
#include <string_view>

namespace Pellworth::test {

// A stand-in for the game's binary: a shell script the solver runs in its place, to show what it
// makes of a game that crashes or ends in a way the real one would only rarely.
class FakeGameBinary final {
public:
    // body runs with $TRACE set to the file the solver passed with --trace.
    explicit FakeGameBinary(std::string_view body);

    std::filesystem::path path() const { return _folder / "convoy"; }

private:
    engine::test::TempFolder _folder;
};

}  // namespace Pellworth::test
