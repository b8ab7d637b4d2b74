// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IEventAnalytics.hpp"
#include "engine/platform/JsonLinesFile.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The event-analytics stand-in of the desktop: keeps reported events and appends them to a JSON
// Lines file ({"name": ..., "params": {...}} a line) when the buffer is sent.
class JsonLinesEventAnalytics final : public IEventAnalytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesEventAnalytics(std::filesystem::path file) : _file(std::move(file)) {}

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void SendEventsBuffer() override;

    std::size_t bufferedCount() const noexcept { return _buffer.size(); }

private:
    JsonLinesFile _file;
    std::vector<std::string> _buffer;
};

}  // namespace engine
