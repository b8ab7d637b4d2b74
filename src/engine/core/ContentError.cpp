// SPDX-License-Identifier: MIT
#include "engine/core/ContentError.hpp"

namespace engine {

namespace {
// Joins file, field and expectation into the exception's message, dropping an empty field.
std::string Describe(const std::string& file, const std::string& field, const std::string& expectation) {
    return field.empty() ? file + ": " + expectation : file + ": " + field + ": " + expectation;
}
}  // namespace

// The base class is initialised first, so Describe reads the strings before they are moved from.
ContentError::ContentError(std::string file, std::string field, std::string expectation)
    : std::runtime_error(Describe(file, field, expectation)),
      _file(std::move(file)),
      _field(std::move(field)),
      _expectation(std::move(expectation)) {}

}  // namespace engine
