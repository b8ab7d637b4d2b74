// SPDX-License-Identifier: MIT
#include "analytics/AnalyticsControllerPmBase.hpp"

#include <stdexcept>

namespace Tamber::Analytics {

// Connects the signals in the context to the virtual operations of the concrete controller. The
// three level signals are required and checked before anything is subscribed; a missing ad, rating
// or custom source is passed over. The three ad sources share SubscribeAd, which packs their
// arguments into an AdInfo.
AnalyticsControllerPmBase::AnalyticsControllerPmBase(const Ctx& context) : _ctx(context) {
    if (!_ctx.onLevelStart || !_ctx.onLevelComplete || !_ctx.onLevelFailed) {
        throw std::invalid_argument("The analytics controller needs the level start, complete and fail signals.");
    }
    // The callbacks hold a bare this, so the subscriptions must not outlive the controller.
    AddUnsafe(_ctx.onLevelStart->Subscribe([this] { OnLevelStart(); }));
    AddUnsafe(_ctx.onLevelComplete->Subscribe([this] { OnLevelComplete(); }));
    AddUnsafe(_ctx.onLevelFailed->Subscribe([this] { OnLevelFailed(); }));
    // Only what is reported from now on: the value an event holds already is old news.
    SubscribeAd(_ctx.onAdAvailableCheck, &AnalyticsControllerPmBase::OnAdAvailableCheck);
    SubscribeAd(_ctx.onAdStartAttempt, &AnalyticsControllerPmBase::OnAdTryToStart);
    SubscribeAd(_ctx.onAdWatch, &AnalyticsControllerPmBase::OnAdWatch);
    if (_ctx.onRatingSet) {
        AddUnsafe(_ctx.onRatingSet->SubscribeWithSkip([this](const int& rating) { OnRatingSet(rating); }));
    }
    if (_ctx.onRatingCancel) {
        AddUnsafe(_ctx.onRatingCancel->Subscribe([this] { OnRatingCancel(); }));
    }
    if (_ctx.onCustomEventRaised) {
        AddUnsafe(_ctx.onCustomEventRaised->SubscribeWithSkip(
            [this](const std::string& message, const engine::AnalyticsParameters& parameters) {
                OnCustomEventRaised(message, parameters);
            }));
    }
}

// The handler points to a virtual method, so the call through this lands in the concrete class's
// override, although the base class names it.
void AnalyticsControllerPmBase::SubscribeAd(const std::shared_ptr<AdEvent>& source,
                                            void (AnalyticsControllerPmBase::*handler)(const AdInfo&)) {
    if (!source) {
        return;
    }
    AddUnsafe(source->SubscribeWithSkip(
        [this, handler](const AdType& type, const std::string& placement, const bool& result) {
            (this->*handler)(AdInfo{type, placement, result});
        }));
}

}  // namespace Tamber::Analytics
