// SPDX-License-Identifier: MIT
#include "app/ContentLoader.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::LogLevel;
using engine::LogLine;

// A catalogue of levels named "A", "B", ...; level k lives in its own scene "Scene-<name>" at build
// index k + 1, behind the main scene at 0, so a loaded scene tells which level was asked for.
struct Catalogue {
    explicit Catalogue(int levelCount) {
        auto info = std::make_shared<PrefabsInfo>();
        std::vector<std::shared_ptr<const engine::SceneAsset>> scenes{
            std::make_shared<engine::SceneAsset>("Main", "scenes/Main.json", std::vector<engine::TemplateNode>{})};
        for (int k = 0; k < levelCount; ++k) {
            auto level = std::make_shared<LevelContainer>();
            level->file = std::string(1, static_cast<char>('A' + k));
            level->sceneNum = k + 1;
            info->levels.push_back(level);
            scenes.push_back(std::make_shared<engine::SceneAsset>("Scene-" + level->file, level->file,
                                                                  std::vector<engine::TemplateNode>{}));
        }
        for (int t = 0; t < 6; ++t) {
            engine::TemplateNode root;
            root.name = "Obstacle" + std::to_string(t);
            info->obstacles.push_back(std::make_shared<engine::Template>(root.name + ".json", root));
        }
        prefabs = info;
        scene.sceneManager().SetBuildList(scenes);
        scene.sceneManager().LoadScene(0);
        loader = std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = prefabs});
    }

    // The names of the level scenes loaded now, in load order.
    std::vector<std::string> LoadedLevelScenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < scene.sceneManager().sceneCount(); ++i) {
            const std::string& name = scene.sceneManager().GetSceneAt(i).name;
            if (name != "Main") {
                names.push_back(name);
            }
        }
        return names;
    }

    mutable engine::Scene scene;
    std::shared_ptr<const PrefabsInfo> prefabs;
    std::shared_ptr<ContentLoader> loader;
};

TEST(ContentLoader, MapsEveryIndexOntoTheLevelList) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int levelCount;
        int index;
        const char* level;
        std::vector<LogLine> logged;  // the wrapped position, as a bare number
    } cases[] = {
        {8, 0, "A", {}},
        {8, 7, "H", {}},
        {8, 8, "A", {{LogLevel::Info, "0"}}},
        {8, 13, "F", {{LogLevel::Info, "5"}}},
        {10, 12, "C", {{LogLevel::Info, "2"}}},
        {10, 20, "A", {{LogLevel::Info, "0"}}},
        {8, kMax, "H", {{LogLevel::Info, "7"}}},
        // A damaged save may hold a negative index; it counts from the end and never leaves the list.
        {8, -1, "H", {{LogLevel::Info, "7"}}},
        {8, -8, "A", {{LogLevel::Info, "0"}}},
        {8, -9, "H", {{LogLevel::Info, "7"}}},
        {10, -13, "H", {{LogLevel::Info, "7"}}},
        {8, kMin, "A", {{LogLevel::Info, "0"}}},
        {10, kMin, "C", {{LogLevel::Info, "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " of " + std::to_string(c.levelCount));
        Catalogue catalogue(c.levelCount);
        const engine::LogCapture log;
        const auto level = catalogue.loader->GetLevelContainer(c.index);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->file, c.level);
        EXPECT_EQ(log.lines(), c.logged);
        // The very record of the catalogue, not a copy.
        const int position = level->sceneNum - 1;
        EXPECT_EQ(level, catalogue.prefabs->levels[static_cast<std::size_t>(position)]);
    }
}

TEST(ContentLoader, RequestsTheLevelSceneAdditivelyForTheNextFrame) {
    Catalogue catalogue(8);
    const auto first = catalogue.loader->GetLevelContainer(2);
    EXPECT_TRUE(catalogue.LoadedLevelScenes().empty()) << "the load completes on the next frame";
    catalogue.scene.Tick();
    EXPECT_EQ(catalogue.LoadedLevelScenes(), std::vector<std::string>{"Scene-C"});
    EXPECT_NE(catalogue.scene.sceneManager().GetSceneByName("Main"), nullptr) << "the main scene stays";
    EXPECT_EQ(catalogue.scene.sceneManager().GetSceneByName("Scene-C")->buildIndex, first->sceneNum);

    // A wrapped index loads the scene of the level it maps to.
    catalogue.loader->GetLevelContainer(9);
    catalogue.scene.Tick();
    EXPECT_EQ(catalogue.LoadedLevelScenes(), (std::vector<std::string>{"Scene-C", "Scene-B"}));
}

TEST(ContentLoader, TrimmingDropsTheLevelsAtEvenPositionsUpToSix) {
    Catalogue catalogue(10);  // A B C D E F G H I J
    catalogue.loader->reBuildLevels();
    ASSERT_EQ(catalogue.loader->GetLevelCount(), 6);

    const engine::LogCapture log;
    std::string rotation;
    for (int i = 0; i < 6; ++i) {
        rotation += catalogue.loader->GetLevelContainer(i)->file;
    }
    EXPECT_EQ(rotation, "BDFHIJ");
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(catalogue.loader->GetLevelContainer(10)->file, "I");
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Info, "4"}}));

    EXPECT_EQ(catalogue.prefabs->levels.size(), 10u) << "the catalogue itself keeps every level";
}

TEST(ContentLoader, ObstacleTemplateSitsAtItsTypesValue) {
    const Catalogue catalogue(8);
    for (const auto& [name, type] : kObstacleTypeNames) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(catalogue.loader->GetObstacle(type), catalogue.prefabs->obstacles[static_cast<std::size_t>(type)]);
    }
    EXPECT_EQ(catalogue.loader->GetObstacle(ObstacleType::cone)->name(), "Obstacle3");
}

}  // namespace
}  // namespace Pellworth
