// SPDX-License-Identifier: MIT
#include "engine/core/AnalyticsParameters.hpp"

namespace engine {

JsonDocument AnalyticsParametersJson(const AnalyticsParameters& parameters) {
    JsonDocument json = JsonDocument::object();
    for (const auto& parameter : parameters) {
        // A named variable, not a structured binding: clang 14 cannot capture those in a lambda.
        const auto& name = parameter.first;
        std::visit([&json, &name](const auto& held) { json[name] = held; }, parameter.second);
    }
    return json;
}

}  // namespace engine
