// SPDX-License-Identifier: MIT
#include "ui/HudScene.hpp"

#include "ui/TutorView.hpp"

namespace Pellworth::test {

// The input, analytics and saved text must be in place before game.Boot(), which already reads
// progress and sends events. The root and hud pointers stay null until it returns, so call this
// before any of the queries below.
void Hud::Boot(const std::string& saved) {
    game.scene().input().SetSource(fingers);
    game.services().eventAnalytics = analytics;
    game.services().progressionAnalytics = progression;
    if (!saved.empty()) {
        game.store().SetString("saved", saved);
    }
    game.Boot();
    root = game.enterPoint().root()->rootEntity().get();
    hud = root->startUpReferences().gameInfoView.get();
}

std::string Hud::Prompt() const { return hud->tapToPlayWidget()->text(); }

bool Hud::RestartShown() const { return hud->restartWidget()->gameObject().activeSelf(); }

bool Hud::WinShown() const { return hud->winBackWidget()->activeSelf(); }

bool Hud::TutorShown() const { return root->startUpReferences().tutor->gameObject().activeSelf(); }

void Hud::Tap() {
    fingers->Press(0, {540.0f, 1728.0f});
    // Press and release each get their own tick, so the game sees them in separate frames.
    game.scene().Tick();
    fingers->Release(0);
    game.scene().Tick();
}

}  // namespace Pellworth::test
