// SPDX-License-Identifier: MIT
// A second game a player starts from the desktop on a data folder another game holds says so in
// a box, with the terminal's words, and stops as it does without one.

#include "../engine/platform/TempFolder.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "run/GameApp.hpp"
#include "run/LaunchOptions.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

TEST(SecondGameBox, APlayersSecondWindowedGameShowsTheRefusalInABox) {
    const TempFolder folder;
    LaunchOptions options;
    options.contentFolder = CONVOY_SOURCE_CONTENT_DIR;
    options.dataFolder = folder / "data";
    options.headless = false;
    std::filesystem::create_directories(*options.dataFolder);
    const engine::DataFolderLock firstGame(*options.dataFolder);
    std::vector<std::pair<std::string, std::string>> boxes;
    GameApp second(
        options, [](const char*) { return nullptr; }, {},
        [&boxes](const std::string& title, const std::string& text) { boxes.emplace_back(title, text); });
    EXPECT_EQ(second.Start(), std::optional<int>(GameApp::kExitBadInput));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Convoy");
    EXPECT_EQ(boxes[0].second,
              "another game is using the data folder '" + options.dataFolder->string() + "'; close it first");
}

}  // namespace
}  // namespace Pellworth
