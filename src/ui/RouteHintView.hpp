// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "ui/RouteGhost.hpp"
#include "ui/WidgetVisibility.hpp"

#include <functional>

namespace Pellworth {

// What the route hint puts on the screen: the ghost of the route on the ground, the hand whose
// fingertip rides its growing tip, and the "SHOW ME" button of a level the player is stuck on.
class RouteHintView final : public engine::Component {
public:
    // Puts the ghost and the hand where the pose says; a pose that is not shown hides both for now.
    void Draw(const RouteGhost::Pose& pose);
    // The ghost starts or stops playing (its pause between two runs belongs to the playing).
    void SetPlaying(bool playing);
    bool playing() const noexcept { return _playing; }
    void SetShowMe(bool shown);
    bool showMeShown() const;

    // The listener is called on every press of "SHOW ME", for as long as the handle is kept.
    [[nodiscard]] engine::Subscription OnShowMe(std::function<void()> listener);

    const engine::Ref<engine::Button>& showMeWidget() const noexcept { return showMe; }
    const engine::Ref<engine::Image>& handWidget() const noexcept { return hand; }
    const engine::Ref<engine::LineRenderer>& ghostLine() const noexcept { return ghost; }

    // Every time the ghost starts or stops playing.
    engine::Observable<bool> playingChanged() const { return _playingChanged.AsObservable(); }
    // Every time "SHOW ME" is really shown or hidden.
    engine::Observable<WidgetVisibility> visibilityChanged() const { return _visibility.AsObservable(); }

    // "ghost" (the line on the ground), "hand", "showMe" and "fingertip" (from the hand's centre up
    // to its fingertip, in canvas units).
    void Deserialize(engine::SettingsReader& settings) override;

private:
    void DrawHand(const RouteGhost::Pose& pose);
    void SaveLooks();

    engine::Ref<engine::LineRenderer> ghost;
    engine::Ref<engine::Image> hand;
    engine::Ref<engine::Button> showMe;
    float fingertip = 100.0f;

    bool _looksSaved = false;
    engine::Vector4 _ghostColor{1.0f};
    engine::Vector4 _handColor{1.0f};
    bool _playing = false;
    engine::Subject<bool> _playingChanged;
    engine::Subject<WidgetVisibility> _visibility;
};

}  // namespace Pellworth
