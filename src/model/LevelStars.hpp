// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {
class IPreferenceStore;
}

namespace Pellworth {

// The best number of stars won on each level, kept in the store under "stars" beside the progress
// record as {"best":{"1":3,"4":2}}, by level number as the screen shows it. A level never won has
// none. The record is one entry, so a crash keeps either the old or the new one whole.
class LevelStars {
public:
    static constexpr const char* kKey = "stars";
    static constexpr const char* kCorruptKey = "stars.corrupt";
    static constexpr int kMostStars = 3;

    // What a win earns: 1 for the exact count, 2 when at least half of the level's coins were
    // taken in that attempt, 3 for all of them (a level with no coins gives all three).
    static int ForWin(int coinsTaken, int coinsInLevel);

    // The record in the store; a broken one is kept aside under kCorruptKey with one warning, and
    // reads as no stars, so the progress beside it still plays.
    static LevelStars Load(engine::IPreferenceStore& store);
    void Save(engine::IPreferenceStore& store) const;

    // 0 to 3, by 0-based level index.
    int Best(int levelIndex) const;
    // Keeps `stars` when it beats the best so far; true when it did.
    bool Record(int levelIndex, int stars);
    int Total() const;

    std::string ToJson() const;
    // Raises std::runtime_error naming what is wrong.
    static LevelStars FromJson(std::string_view text);

private:
    std::map<int, int> _best;  // level number (from 1) -> stars
};

}  // namespace Pellworth
