/*
 * Builds one JSON object from named variant values.
 */
#include "engine/platform/AnalyticsParameters.hpp"

namespace engine {

JsonDocument AnalyticsParametersJson(const AnalyticsParameters& parameters) {
    JsonDocument json = JsonDocument::object();
    for (const auto& [name, value] : parameters) {
        // Visiting assigns the held value in its own type, not the variant.
        std::visit([&json, &name](const auto& held) { json[name] = held; }, value);
    }
    return json;
}

}  // namespace engine
