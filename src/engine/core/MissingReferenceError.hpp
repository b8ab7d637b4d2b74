// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised when code reaches through a reference whose object has been destroyed.
class MissingReferenceError : public std::logic_error {
public:
    explicit MissingReferenceError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace engine
