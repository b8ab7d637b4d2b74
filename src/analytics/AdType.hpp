// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tamber::Analytics {

enum class AdType : std::int32_t { banner = 0, interstitial = 1, rewarded = 2 };

// "banner", "interstitial", "rewarded".
std::string_view AdTypeName(AdType type);

// What an ad report says: which kind of ad, where in the game, and whether it worked.
struct AdInfo {
    AdType type = AdType::banner;
    std::string placement;
    bool result = false;
};

}  // namespace Tamber::Analytics
