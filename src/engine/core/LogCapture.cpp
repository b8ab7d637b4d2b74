// SPDX-License-Identifier: MIT
#include "engine/core/LogCapture.hpp"

#include <algorithm>
#include <ostream>

namespace engine {
namespace {

// Copies each log line into a vector through a listener registered on construction, and answers
// substring queries by scanning that vector. The level names serve only the printed form of a
// line.
const char* LevelName(const LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const LogLine& line) {
    return out << LevelName(line.level) << ": " << line.text;
}

// The callback captures this, so the object must stay at its address. Members are destroyed in
// reverse order, so the subscription ends before _lines goes away.
LogCapture::LogCapture()
    : _listener(Log::AddListener([this](const LogLevel level, const std::string_view text) {
          _lines.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() = default;

std::size_t LogCapture::Count(const std::string_view substring) const {
    // An empty substring matches every line, since find returns 0 for it.
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [substring](const LogLine& line) {
        return line.text.find(substring) != std::string::npos;
    }));
}

bool LogCapture::Contains(const std::string_view substring) const { return Count(substring) > 0; }

void LogCapture::Clear() { _lines.clear(); }

}  // namespace engine
