// SPDX-License-Identifier: MIT
#include "ui/SettingsView.hpp"

#include "engine/core/HapticKind.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/SoundSwitch.hpp"
#include "model/PlayerSettings.hpp"
#include "model/PlayerSettingsStore.hpp"
#include "model/Strings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Pellworth {

namespace {

// Two lookups: the word for on or off is fetched first, then set into the setting's own text, so
// both follow the current language.
std::string OnOff(const Strings& strings, std::string_view key, bool on) {
    return strings.Format(key, strings.Get(on ? "settings.on" : "settings.off"));
}

}  // namespace

// May be called again with a fresh record: the handlers made in Start read _ctx at the moment of
// the press, so they need no new subscription.
void SettingsView::SetMain(const ctx& context) {
    _ctx = context;
    Refresh();
}

void SettingsView::Start() {
    MenuScreen::Start();
    // A browser's page goes full screen by the browser's own controls.
#if defined(__EMSCRIPTEN__)
    DropFullscreenRow();
#endif
    engine::Scene& scene = gameObject().scene();
    // The sound goes through the scene's switch and not the settings record, so this button works
    // without a settings store.
    Listen(_sound, [&scene] { engine::SoundSwitch::Of(scene).Toggle(); });
    // Turns an edit of the settings into a press handler. The store is looked up at each press,
    // not captured, so a later SetMain takes effect; without a store the edit is skipped.
    const auto change = [this](std::function<void(PlayerSettings&)> edit) {
        return [this, edit = std::move(edit)] {
            if (_ctx.playerSettings) {
                _ctx.playerSettings->Change(edit);
            }
        };
    };
    Listen(_volumeDown, change([](PlayerSettings& s) { s.volume = PlayerSettings::SteppedVolume(s.volume, -1); }));
    Listen(_volumeUp, change([](PlayerSettings& s) { s.volume = PlayerSettings::SteppedVolume(s.volume, 1); }));
    Listen(_motion, change([](PlayerSettings& s) { s.reducedMotion = !s.reducedMotion; }));
    Listen(_language, [this] { NextLanguage(); });
    Listen(_backgroundPause, change([](PlayerSettings& s) { s.pauseOnFocusLoss = !s.pauseOnFocusLoss; }));
    Listen(_fullscreen, change([](PlayerSettings& s) { s.fullscreen = !s.fullscreen; }));
    Listen(backWidget(), [] {});  // the screen closes itself; the press is felt here
    // This press only asks. The progress is touched after the confirm button, and then only from
    // Update.
    Listen(_reset, [this] { ShowQuestion(true); });
    Listen(_resetCancel, [this] { ShowQuestion(false); });
    // The game is rebuilt in this screen's next frame step, outside the press and the tree it ends.
    Listen(_resetConfirm, [this] { _resetDue = true; });
    Refresh();
}

void SettingsView::DropFullscreenRow() {
    // The reset row serves as the measure for the gap, so without it the full screen row is left
    // where it is.
    if (!_fullscreen || !_reset || !_fullscreen->transform().parent()) {
        return;
    }
    // The rows below close up, so that no gap shows where the row was.
    const engine::Transform& gone = _fullscreen->transform();
    // The reset row is taken to be the next one down. With full screen at y = 100 and reset at 20
    // the gap is 80: reset moves up to 100 and a row at -60 moves to 20.
    const float gap = gone.localPosition().y - _reset->transform().localPosition().y;
    engine::Transform& rows = *gone.parent();
    for (std::size_t i = 0; i < rows.childCount(); ++i) {
        engine::Transform& row = rows.GetChild(i);
        // Strictly below, so the rows above and the full screen row itself stay put. The row being
        // removed must not move during the loop, as the others are compared with it.
        if (row.localPosition().y < gone.localPosition().y) {
            row.SetLocalPosition(row.localPosition() + engine::Vector3(0.0f, gap, 0.0f));
        }
    }
    _fullscreen->gameObject().SetActive(false);
}

void SettingsView::NextLanguage() {
    const Strings& strings = Strings::Of(gameObject().scene());
    const std::vector<std::string> languages = strings.Languages();
    if (languages.empty()) {
        return;
    }
    const auto current = std::find(languages.begin(), languages.end(), strings.language());
    const std::string next =
        current == languages.end() || current + 1 == languages.end() ? languages.front() : *(current + 1);
    // Set on the strings first, so the language changes even without a store; the store then gets
    // the same choice for its record.
    strings.SetLanguage(next);
    if (_ctx.playerSettings) {
        _ctx.playerSettings->Change([&next](PlayerSettings& s) { s.language = next; });
    }
}

// Wraps a press so that the action comes first, then the haptic, then the labels, which therefore
// show the new value within the same press. A button the layout does not have is passed over. The
// handles are kept until OnDestroy.
void SettingsView::Listen(const engine::Ref<engine::Button>& button, std::function<void()> press) {
    if (!button) {
        return;
    }
    _subscriptions.push_back(button->AddListener([this, press = std::move(press)] {
        press();
        Pulse();
        Refresh();
    }));
}

void SettingsView::Pulse() {
    // Where the scene has no haptics service, a press is simply not felt.
    if (const auto& haptics = gameObject().scene().services().haptics) {
        haptics->Play(engine::HapticKind::LightImpact);
    }
}

void SettingsView::Update() {
    if (_resetDue) {
        // Lowered before the call, so one confirmation leads to one reset even if the rebuild lets
        // this screen live on.
        _resetDue = false;
        // Closed before the rebuild, while the screen still belongs to the game it was opened in.
        Close();
        // A copy: the rebuild hands this screen a fresh record while the call runs.
        const std::function<void()> reset = _ctx.resetProgress;
        if (reset) {
            reset();
        }
        // Nothing after the rebuild touches this screen in this frame.
        return;
    }
    if (isOpen()) {
        // The top bar's toggle and the M key flip the sound too; the screen shows what is heard.
        Refresh();
    }
}

// The screen opens on its settings, never on the reset question, with the labels brought up to
// date before the next Update.
void SettingsView::OnOpened() {
    ShowQuestion(false);
    Refresh();
}

// Leaving in the middle of the question counts as a no: confirmingReset() must not stay true on a
// closed screen.
void SettingsView::OnClosed() { ShowQuestion(false); }

void SettingsView::ShowQuestion(const bool shown) {
    if (_confirm && _confirm->activeSelf() != shown) {
        _confirm->SetActive(shown);
    }
    // The rows are the opposite of the question, so being equal to shown means they are wrong:
    // when the question appears and the rows are still active, they are switched off.
    if (_rows && _rows->activeSelf() == shown) {
        _rows->SetActive(!shown);
    }
}

void SettingsView::Refresh() {
    engine::Scene& scene = gameObject().scene();
    // Without a store the labels that depend on it show the default settings.
    const PlayerSettings settings = _ctx.playerSettings ? _ctx.playerSettings->settings() : PlayerSettings{};
    const Strings& strings = Strings::Of(scene);
    SetLabel(_sound, OnOff(strings, "settings.sound", !engine::SoundSwitch::Of(scene).muted()));
    if (_volumeText) {
        // Written out here and not through SetLabel, because the volume text is a Text of its own
        // and not the label of a button.
        const std::string volume = strings.Format("settings.volume", PlayerSettings::VolumePercent(settings.volume));
        if (_volumeText->text() != volume) {
            _volumeText->SetText(volume);
        }
    }
    // Read from the camera rig rather than the record, so the label tells what is in effect in the
    // scene.
    SetLabel(_motion, OnOff(strings, "settings.reduced_motion", engine::CameraRig::ReducedMotion(scene)));
    SetLabel(_language, strings.Format("settings.language", strings.Get("language.name")));
    SetLabel(_backgroundPause, OnOff(strings, "settings.pause_in_background", settings.pauseOnFocusLoss));
    SetLabel(_fullscreen, OnOff(strings, "settings.full_screen", settings.fullscreen));
}

void SettingsView::SetLabel(const engine::Ref<engine::Button>& button, const std::string& text) {
    if (!button) {
        return;
    }
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
        // Refresh runs on every frame while the screen is open, so a text is set only when it
        // differs.
        if (label->text() != text) {
            label->SetText(text);
        }
    }
}

void SettingsView::Deserialize(engine::SettingsReader& settings) {
    // The base class reads its own keys from the same settings, and without them the screen would
    // have no panel or back button.
    MenuScreen::Deserialize(settings);
    settings.Read("rows", _rows);
    settings.ReadComponent("soundSetting", _sound);
    settings.ReadComponent("volumeDown", _volumeDown);
    settings.ReadComponent("volumeUp", _volumeUp);
    settings.ReadComponent("volumeText", _volumeText);
    settings.ReadComponent("motionSetting", _motion);
    settings.ReadComponent("languageSetting", _language);
    settings.ReadComponent("backgroundPauseSetting", _backgroundPause);
    settings.ReadComponent("fullscreenSetting", _fullscreen);
    settings.ReadComponent("resetProgress", _reset);
    settings.Read("confirm", _confirm);
    settings.ReadComponent("resetConfirm", _resetConfirm);
    settings.ReadComponent("resetCancel", _resetCancel);
}

void SettingsView::OnDestroy() {
    // The handlers capture this screen, so they are dropped before the base class takes its part
    // down.
    _subscriptions.clear();
    MenuScreen::OnDestroy();
}

}  // namespace Pellworth
