// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A content file that is missing or wrong: names the file, the field and what was expected, so the
// one message the game stops with tells the author exactly what to fix.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string expectation);

    const std::string& file() const noexcept { return _file; }
    const std::string& field() const noexcept { return _field; }
    const std::string& expectation() const noexcept { return _expectation; }

private:
    std::string _file;
    std::string _field;
    std::string _expectation;
};

}  // namespace engine
