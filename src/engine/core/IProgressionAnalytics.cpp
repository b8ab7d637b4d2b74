// SPDX-License-Identifier: MIT
#include "engine/core/IProgressionAnalytics.hpp"

namespace engine {

// Maps a progression status to a string literal that outlives the call; a value outside the
// enumerators reads as "start".
std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

}  // namespace engine
