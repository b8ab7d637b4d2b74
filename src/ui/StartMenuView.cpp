// SPDX-License-Identifier: MIT
#include "ui/StartMenuView.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "ui/MenuScreen.hpp"

#include <string>

namespace Pellworth {

void StartMenuView::SetMain(const ctx& context) {
    // Dropping the old handles first lets SetMain run again without a button opening its screen
    // twice.
    _subscriptions.clear();
    _ctx = context;
    for (const engine::Ref<engine::Button>& button : _buttons) {
        if (!button) {
            continue;
        }
        // The name of the button's object is the key to its screen: "garage" opens the MenuScreen
        // with that name. The handler keeps its own copy.
        const std::string name = button->gameObject().name();
        _subscriptions.push_back(button->AddListener([this, name] {
            // Looked up at the press, so a screen may wake after this call; a name without a
            // screen does nothing.
            if (MenuScreen* screen = MenuScreen::Find(gameObject().scene(), name)) {
                screen->Open();
                ShowRow();
            }
        }));
    }
    // Hidden in the frame the level starts, before the frame is drawn or described.
    if (_ctx.gameState) {
        _subscriptions.push_back(_ctx.gameState->Subscribe([this](const GameState&) { ShowRow(); }));
    }
    ShowRow();
}

// A menu screen can close without any change of the game state, so the row is checked each frame
// to come back.
void StartMenuView::Update() { ShowRow(); }

void StartMenuView::ShowRow() {
    if (!_row) {
        return;
    }
    // Without a game state the row stays hidden.
    const bool waiting = _ctx.gameState && _ctx.gameState->Value() == GameState::START;
    const bool shown = waiting && !MenuScreen::AnyOpen(gameObject().scene());
    if (_row->activeSelf() != shown) {
        _row->SetActive(shown);
    }
}

void StartMenuView::Deserialize(engine::SettingsReader& settings) {
    settings.Read("row", _row);
    for (const char* name : {"map", "garage", "settings"}) {
        engine::Ref<engine::Button> button;
        settings.ReadComponent(name, button);
        // Kept even when no button was found; SetMain passes over the empty ones.
        _buttons.push_back(button);
    }
}

// The handlers capture this view and must not outlive it.
void StartMenuView::OnDestroy() { _subscriptions.clear(); }

}  // namespace Pellworth
