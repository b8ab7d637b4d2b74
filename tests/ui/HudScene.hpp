// SPDX-License-Identifier: MIT
#pragma once

#include "app/RootEntity.hpp"
#include "engine/core/RecordingEventAnalytics.hpp"
#include "engine/core/RecordingProgressionAnalytics.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "support/MainScene.hpp"
#include "ui/GameInfoView.hpp"

#include <memory>
#include <string>

namespace Pellworth::test {

// The real main scene with its heads-up display, scripted fingers and recording analytics.
struct Hud {
    // Starts the game from this saved progress text (none: a fresh install).
    void Boot(const std::string& saved = "");

    std::string Prompt() const;
    bool RestartShown() const;
    bool WinShown() const;
    bool TutorShown() const;

    // A finger taps the game area away from every button.
    void Tap();

    MainScene game;
    std::shared_ptr<engine::ScriptInputSource> fingers = std::make_shared<engine::ScriptInputSource>();
    std::shared_ptr<engine::RecordingEventAnalytics> analytics = std::make_shared<engine::RecordingEventAnalytics>();
    std::shared_ptr<engine::RecordingProgressionAnalytics> progression =
        std::make_shared<engine::RecordingProgressionAnalytics>();
    RootEntity* root = nullptr;
    GameInfoView* hud = nullptr;
};

}  // namespace Pellworth::test
