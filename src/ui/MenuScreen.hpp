// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace Pellworth {

// A screen over the level (the map, the garage, the settings): opened from the level's start
// screen, left by its `back` button or Esc. While one is open the level hears no tap; taps and
// keys belong to the topmost screen. The component sits on an object that is always active and
// shows or hides its `panel`.
class MenuScreen : public engine::Component {
public:
    // The screen's name as scripts and the trace know it: "map", "garage", "settings".
    const std::string& screenName() const noexcept { return _screenName; }
    bool isOpen() const noexcept { return _panel && _panel->activeSelf(); }

    void Open();
    void Close();

    // The open screen opened last, or none.
    static MenuScreen* Topmost(const engine::Scene& scene);
    static bool AnyOpen(const engine::Scene& scene) { return Topmost(scene) != nullptr; }
    // Closes the topmost open screen; false when none is open.
    static bool CloseTopmost(const engine::Scene& scene);
    static MenuScreen* Find(const engine::Scene& scene, std::string_view name);

    // Every screen opened or closed, for the trace.
    engine::Observable<bool> openChanged() const { return _openChanged.AsObservable(); }
    // Counts what the open screen has changed on itself (a scroll, a purchase), so the trace can
    // tell the screen's new layout.
    std::uint64_t revision() const noexcept { return _revision; }

    const engine::Ref<engine::GameObject>& panelWidget() const noexcept { return _panel; }
    const engine::Ref<engine::Button>& backWidget() const noexcept { return _back; }

    // "screenName", "panel" (the object shown while open) and "back" (its back button).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    // What the screen shows has changed while it stays open.
    void Changed() noexcept { ++_revision; }
    virtual void OnOpened() {}
    virtual void OnClosed() {}
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static const std::vector<MenuScreen*>& All(const engine::Scene& scene);

    std::string _screenName;
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Button> _back;
    std::uint64_t _openedAt = 0;  // which screen is on top
    std::uint64_t _revision = 0;
    std::vector<engine::Subscription> _backSubscription;
    engine::Subject<bool> _openChanged;
};

}  // namespace Pellworth
