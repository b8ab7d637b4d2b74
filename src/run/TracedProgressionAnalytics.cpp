// SPDX-License-Identifier: MIT
#include "run/TracedProgressionAnalytics.hpp"

namespace Pellworth {

// The real service is called first, so a progression event whose forwarding throws never reaches
// the trace.
void TracedProgressionAnalytics::NewProgressionEvent(engine::ProgressionStatus status, std::string_view progression) {
    _inner->NewProgressionEvent(status, progression);
    _trace->Progression(status, progression);
}

}  // namespace Pellworth
