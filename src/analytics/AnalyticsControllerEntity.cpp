// SPDX-License-Identifier: MIT
#include "analytics/AnalyticsControllerEntity.hpp"

#include "analytics/AnalyticsControllerPmAppmetrica.hpp"

namespace Tamber::Analytics {

// The context is copied before CreatePMs runs, because CreatePMs takes the signals from _ctx, not
// from the argument.
AnalyticsControllerEntity::AnalyticsControllerEntity(const Ctx& context) : _ctx(context) { CreatePMs(); }

// Copies the signals one by one because the presenter has its own Ctx type: a signal added to both
// structs but not copied here stays at its default in pmContext.
void AnalyticsControllerEntity::CreatePMs() {
    AnalyticsControllerPmBase::Ctx pmContext;
    pmContext.onLevelStart = _ctx.onLevelStart;
    pmContext.onLevelComplete = _ctx.onLevelComplete;
    pmContext.onLevelFailed = _ctx.onLevelFailed;
    pmContext.onCustomEventRaised = _ctx.onCustomEventRaised;
    pmContext.onAdAvailableCheck = _ctx.onAdAvailableCheck;
    pmContext.onAdStartAttempt = _ctx.onAdStartAttempt;
    pmContext.onAdWatch = _ctx.onAdWatch;
    pmContext.onRatingSet = _ctx.onRatingSet;
    pmContext.onRatingCancel = _ctx.onRatingCancel;
    pmContext.levelIndex = _ctx.levelIndex;
    AddUnsafe(std::make_shared<AnalyticsControllerPmAppmetrica>(pmContext));
}

}  // namespace Tamber::Analytics
