// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IProgressionAnalytics.hpp"
#include "run/TraceWriter.hpp"

#include <memory>

namespace Pellworth {

// Passes every progression event to the real service and tells the trace about it.
class TracedProgressionAnalytics final : public engine::IProgressionAnalytics {
public:
    TracedProgressionAnalytics(std::shared_ptr<engine::IProgressionAnalytics> inner, std::shared_ptr<TraceWriter> trace)
        : _inner(std::move(inner)), _trace(std::move(trace)) {}

    void Initialize() override { _inner->Initialize(); }
    void NewProgressionEvent(engine::ProgressionStatus status, std::string_view progression) override;

private:
    std::shared_ptr<engine::IProgressionAnalytics> _inner;
    std::shared_ptr<TraceWriter> _trace;
};

}  // namespace Pellworth
