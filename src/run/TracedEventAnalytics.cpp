// SPDX-License-Identifier: MIT
#include "run/TracedEventAnalytics.hpp"

namespace Pellworth {

// The real service is called first, so an event whose forwarding throws leaves no trace entry.
void TracedEventAnalytics::ReportEvent(std::string_view name, const engine::AnalyticsParameters& parameters) {
    _inner->ReportEvent(name, parameters);
    _trace->Analytics(name, parameters);
}

}  // namespace Pellworth
