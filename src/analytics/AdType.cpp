// SPDX-License-Identifier: MIT
#include "analytics/AdType.hpp"

namespace Tamber::Analytics {

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::banner:
            return "banner";
        case AdType::interstitial:
            return "interstitial";
        case AdType::rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the three enumerators, such as 7 cast to AdType, which is
    // then named "banner".
    return "banner";
}

}  // namespace Tamber::Analytics
