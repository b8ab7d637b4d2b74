// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Log.hpp"
#include "engine/core/LogLevel.hpp"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogLine {
    LogLevel level;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

// Readable test failures: "warning: text".
std::ostream& operator<<(std::ostream& out, const LogLine& line);

// Collects every log line while it is alive, so tests can assert on the exact texts the game logs.
// It is pinned in place because the log holds on to it while it listens.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    // Lines whose text contains the substring (each line counts once).
    std::size_t Count(std::string_view substring) const;
    bool Contains(std::string_view substring) const;
    void Clear();

private:
    std::vector<LogLine> _lines;
    Subscription _listener;
};

}  // namespace engine
