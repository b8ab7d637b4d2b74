// SPDX-License-Identifier: MIT
#include "engine/platform/JsonLinesProgressionAnalytics.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// Turns one progression event into a JSON object and appends its text to the file at once, with no
// buffer between.
void JsonLinesProgressionAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    JsonDocument event = JsonDocument::object();
    event["status"] = ProgressionStatusName(status);
    event["name"] = progression;
    // A JsonError costs this one event: it is logged and the caller goes on.
    try {
        _file.Append({Json::ToText(event)});
    } catch (const JsonError& error) {
        Log::Warning(std::string("A progression event is lost: ") + error.what());
    }
}

}  // namespace engine
