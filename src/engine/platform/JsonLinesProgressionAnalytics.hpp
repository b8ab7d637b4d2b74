// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IProgressionAnalytics.hpp"
#include "engine/platform/JsonLinesFile.hpp"

#include <filesystem>

namespace engine {

// The progression-analytics stand-in of the desktop: appends every event to a JSON Lines file
// ({"status": "start", "name": "1"} a line) at once.
class JsonLinesProgressionAnalytics final : public IProgressionAnalytics {
public:
    static constexpr const char* kFileName = "progression.jsonl";

    explicit JsonLinesProgressionAnalytics(std::filesystem::path file) : _file(std::move(file)) {}

    void Initialize() override { _initialized = true; }
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;

    bool initialized() const noexcept { return _initialized; }

private:
    JsonLinesFile _file;
    bool _initialized = false;
};

}  // namespace engine
