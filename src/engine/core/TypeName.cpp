// SPDX-License-Identifier: MIT
#include "engine/core/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Strip the qualifiers of the outer name only; template arguments keep theirs.
    const std::size_t templateStart = name.find('<');
    const std::size_t lastQualifier = name.rfind("::", templateStart);
    if (lastQualifier != std::string::npos) {
        name.erase(0, lastQualifier + 2);
    }
    return name;
}

}  // namespace engine
