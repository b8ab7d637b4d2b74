// SPDX-License-Identifier: MIT
#include "engine/platform/JsonLinesEventAnalytics.hpp"

#include "engine/core/Log.hpp"

namespace engine {

// Turns each event into JSON text at once and holds it in memory until SendEventsBuffer appends
// the whole batch to the file. An event that cannot become text is logged and dropped alone.
void JsonLinesEventAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    JsonDocument event = JsonDocument::object();
    event["name"] = name;
    event["params"] = AnalyticsParametersJson(parameters);
    try {
        _buffer.push_back(Json::ToText(event));
    } catch (const JsonError& error) {
        Log::Warning(std::string("An analytics event is lost: ") + error.what());
    }
}

void JsonLinesEventAnalytics::SendEventsBuffer() {
    _file.Append(_buffer);
    _buffer.clear();
}

}  // namespace engine
