// SPDX-License-Identifier: MIT
#include "model/PlayerSettingsStore.hpp"

#include "../engine/platform/TempFolder.hpp"
#include "engine/core/WorkerThreads.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/SoundSwitch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

PlayerSettings Kept(const TempFolder& folder) { return PlayerSettings::Load(PlayerSettings::FileIn(folder.path())); }

// A change is applied and written at once; one that changes nothing is neither told nor written.
TEST(PlayerSettingsStore, ARealChangeIsToldAndWrittenAtOnce) {
    const TempFolder folder;
    PlayerSettingsStore store(folder.path(), engine::WorkerMode::Inline);
    std::vector<PlayerSettings> told;
    const auto watch = store.changed().Subscribe([&told](const PlayerSettings& now) { told.push_back(now); });

    store.Change([](PlayerSettings& s) { s.volume = 0.4; });
    EXPECT_EQ(Kept(folder).volume, 0.4);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].volume, 0.4);

    std::filesystem::remove(PlayerSettings::FileIn(folder.path()));
    store.Change([](PlayerSettings& s) { s.volume = 0.4; });
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(PlayerSettings::FileIn(folder.path()))) << "nothing to write";
}

// The scene's sound switch (the top bar's toggle, the M key, the settings screen) and its camera
// motion follow the settings both ways; a run started muted from the command line stays muted
// without the file saying so.
TEST(PlayerSettingsStore, TheScenesSoundSwitchAndCameraMotionFollowTheSettings) {
    const TempFolder folder;
    {
        PlayerSettingsStore first(folder.path(), engine::WorkerMode::Inline);
        first.Change([](PlayerSettings& s) { s.reducedMotion = true; });
    }
    engine::Scene scene;
    PlayerSettingsStore store(folder.path(), engine::WorkerMode::Inline);
    store.Attach(scene, true);
    EXPECT_TRUE(engine::CameraRig::ReducedMotion(scene)) << "read back at the start";
    EXPECT_TRUE(engine::SoundSwitch::Of(scene).muted());
    EXPECT_FALSE(Kept(folder).muted) << "muted for this run only";

    store.Change([](PlayerSettings& s) { s.volume = 0.5; });
    EXPECT_TRUE(engine::SoundSwitch::Of(scene).muted()) << "a volume change leaves the sound off";

    engine::SoundSwitch::Of(scene).Toggle();
    EXPECT_FALSE(store.settings().muted);
    engine::SoundSwitch::Of(scene).Toggle();
    EXPECT_TRUE(Kept(folder).muted) << "the toggle is kept";

    store.Change([](PlayerSettings& s) {
        s.muted = false;
        s.reducedMotion = false;
    });
    EXPECT_FALSE(engine::SoundSwitch::Of(scene).muted());
    EXPECT_FALSE(engine::CameraRig::ReducedMotion(scene));

    store.Detach();
    engine::SoundSwitch::Of(scene).Toggle();
    EXPECT_FALSE(store.settings().muted) << "no longer listening";
}

}  // namespace
}  // namespace Pellworth
