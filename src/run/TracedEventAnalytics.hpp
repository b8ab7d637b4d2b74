// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IEventAnalytics.hpp"
#include "run/TraceWriter.hpp"

#include <memory>

namespace Pellworth {

// Passes every event to the real service and tells the trace about it.
class TracedEventAnalytics final : public engine::IEventAnalytics {
public:
    TracedEventAnalytics(std::shared_ptr<engine::IEventAnalytics> inner, std::shared_ptr<TraceWriter> trace)
        : _inner(std::move(inner)), _trace(std::move(trace)) {}

    void ReportEvent(std::string_view name, const engine::AnalyticsParameters& parameters) override;
    void SendEventsBuffer() override { _inner->SendEventsBuffer(); }

private:
    std::shared_ptr<engine::IEventAnalytics> _inner;
    std::shared_ptr<TraceWriter> _trace;
};

}  // namespace Pellworth
