// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Json.hpp"

#include <map>
#include <string>
#include <variant>

namespace engine {

// One parameter value of an analytics event, and an event's parameters by name.
using AnalyticsValue = std::variant<int, double, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// The parameters as a JSON object, each value as its own JSON type.
JsonDocument AnalyticsParametersJson(const AnalyticsParameters& parameters);

}  // namespace engine
