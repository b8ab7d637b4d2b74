// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "ui/MenuScreen.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pellworth {

class PlayerSettingsStore;

// The settings screen over the level: the sound on or off and its volume, reduced motion, the
// language (the next one the game speaks at each press; every label changes at once), the
// pause while the window is in the background, full screen (not in a browser, whose page has its
// own), and a reset of all progress behind a question. Each press changes the game at once, is
// kept for the next run and is felt in its frame.
class SettingsView final : public MenuScreen {
public:
    struct ctx {
        // None where the game runs without a settings file (some tests): the screen then changes
        // only the sound switch.
        std::shared_ptr<PlayerSettingsStore> playerSettings;
        // Wipes the saved progress and builds the game again at its first level. Called from this
        // screen's own frame, never from inside a press.
        std::function<void()> resetProgress;
    };

    void SetMain(const ctx& context);

    bool confirmingReset() const noexcept { return _confirm && _confirm->activeSelf(); }

    // Beside the screen's own: "rows" (the settings and the back button), the buttons
    // "soundSetting", "volumeDown", "volumeUp", "motionSetting", "languageSetting", "backgroundPauseSetting",
    // "fullscreenSetting" and "resetProgress", the Text "volumeText", and "confirm" (the question
    // shown in place of the rows) with its buttons "resetConfirm" and "resetCancel".
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void DropFullscreenRow();
    void NextLanguage();
    void Listen(const engine::Ref<engine::Button>& button, std::function<void()> press);
    void Pulse();
    void ShowQuestion(bool shown);
    void Refresh();
    static void SetLabel(const engine::Ref<engine::Button>& button, const std::string& text);

    ctx _ctx;
    engine::Ref<engine::GameObject> _rows;
    engine::Ref<engine::Button> _sound;
    engine::Ref<engine::Button> _volumeDown;
    engine::Ref<engine::Button> _volumeUp;
    engine::Ref<engine::Text> _volumeText;
    engine::Ref<engine::Button> _motion;
    engine::Ref<engine::Button> _language;
    engine::Ref<engine::Button> _backgroundPause;
    engine::Ref<engine::Button> _fullscreen;
    engine::Ref<engine::Button> _reset;
    engine::Ref<engine::GameObject> _confirm;
    engine::Ref<engine::Button> _resetConfirm;
    engine::Ref<engine::Button> _resetCancel;
    bool _resetDue = false;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace Pellworth
