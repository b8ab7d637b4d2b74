// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace engine {
class IPreferenceStore;
}

namespace Pellworth {

// The furthest level the player has reached, kept in the store under "levelMap" as
// {"furthest":11}, a 0-based level index like the progress record's "level". It only rises:
// replaying an earlier level from the map moves the progress back, never this, so the map keeps
// offering every level up to it.
class LevelMapRecord {
public:
    static constexpr const char* kKey = "levelMap";
    static constexpr const char* kCorruptKey = "levelMap.corrupt";

    // The record in the store, raised to the progress's level so that a player who saved before
    // the map existed finds every level played so far. A broken record is kept aside under
    // kCorruptKey with one warning and reads as the progress's level.
    static LevelMapRecord Load(engine::IPreferenceStore& store, int progressLevel);
    void Save(engine::IPreferenceStore& store) const;

    // 0-based index of the furthest level reached; 0 on a fresh install.
    int furthest() const noexcept { return _furthest; }
    // Raises the furthest level to `levelIndex` when it is further; true when it was.
    bool Reach(int levelIndex);

    std::string ToJson() const;
    // Raises std::runtime_error naming what is wrong.
    static LevelMapRecord FromJson(std::string_view text);

private:
    int _furthest = 0;
};

}  // namespace Pellworth
