// SPDX-License-Identifier: MIT
#include "engine/render/Scenery.hpp"

#include "engine/core/Json.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// Checks that a Scenery component scatters its props by seed: the same seed gives the same places,
// another seed gives others, and the strip round x = 0 stays free. PropsOf loads a one-object
// level into a scene of its own, ticks it once and reads the props back from a RenderList as mesh
// and position. The test compares such lists for two equal seeds and a different one.
struct Prop {
    const Mesh* mesh;
    Vector3 position;
};

// The props a level scene of that seed puts up, as the renderer would draw them.
std::vector<Prop> PropsOf(int seed) {
    Scene scene;
    RegisterRenderComponents(scene.componentRegistry());
    // In a fmt string doubled braces stand for single ones, so the lone {} is where the seed goes.
    const std::string json = fmt::format(
        R"({{"objects": [{{"name": "Decoration", "components": [{{"type": "Scenery", "seed": {}, "trees": 12,
            "rocks": 6, "bushes": 9, "clearance": 17.5, "reach": 13, "from": -14, "to": 64}}]}}]}})",
        seed);
    scene.sceneManager().SetBuildList(
        {SceneAsset::Parse(Json::Parse(json), "Level", "scenes/Level.json", scene.componentRegistry(), {})});
    // Loading and one tick come before the collection, so that the scenery is up when the list is
    // gathered.
    scene.sceneManager().LoadScene(0);
    scene.Tick();
    RenderList list;
    list.Collect(scene, 0.0f);
    std::vector<Prop> props;
    for (const DrawBatch& batch : list.batches()) {
        for (const Matrix4& world : batch.instances) {
            // The position is copied out of the matrix, as the scene and the list end with this
            // function.
            props.push_back({batch.mesh.get(), Vector3(world[3])});
        }
    }
    EXPECT_EQ(list.batches().size(), 3u) << "trees, rocks and bushes: one draw each";
    return props;
}

TEST(Scenery, ASeedAlwaysPutsTheSamePropsOffTheRoadAndAnotherSeedElsewhere) {
    const std::vector<Prop> first = PropsOf(11);
    const std::vector<Prop> again = PropsOf(11);
    const std::vector<Prop> other = PropsOf(12);
    // 12 trees, 6 rocks and 9 bushes make 27 at the most. The lower bound of 20 allows for props
    // that found no room.
    ASSERT_GE(first.size(), 20u) << "most of the 27 props find room";
    ASSERT_EQ(again.size(), first.size());
    int moved = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position) << "prop " << i;
        EXPECT_GE(std::abs(first[i].position.x), 17.5f) << "prop " << i << " stands on the road";
        // The clearance of 17.5 plus the reach of 13 gives 30.5 on either side.
        EXPECT_LE(std::abs(first[i].position.x), 30.5f);
        // The other seed may place fewer props, so the index is checked before its list is read.
        moved += i < other.size() && glm::length(other[i].position - first[i].position) > 0.5f ? 1 : 0;
    }
    EXPECT_GT(moved, static_cast<int>(first.size()) / 2) << "another level's seed places its own scenery";
    int left = 0;
    for (const Prop& prop : first) {
        left += prop.position.x < 0.0f ? 1 : 0;
    }
    EXPECT_GT(left, 0);
    EXPECT_LT(left, static_cast<int>(first.size())) << "props on both sides of the road";
}

}  // namespace
}  // namespace engine
