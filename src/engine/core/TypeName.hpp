// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The class name without namespaces, for log lines ("LevelPm", not "Pellworth::LevelPm").
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
