// SPDX-License-Identifier: MIT
#include "ui/RouteHintEntity.hpp"

#include "engine/core/HapticKind.hpp"
#include "engine/rx/EveryUpdate.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Services.hpp"
#include "engine/time/Time.hpp"
#include "vehicles/CarObject.hpp"

namespace Pellworth {

namespace {

// The attempt's own stroke has begun once the drawing surface has placed its first route point.
bool StrokeBegun(const engine::Transform& leader) {
    // A leader without a CarObject counts as not yet drawn.
    const auto* car = leader.gameObject().GetComponent<Sketchway::CarObject>();
    return car && !car->ownNodes().empty();
}

}  // namespace

// Three sources drive the hint: the game state feeds the loss streak and ends attempts, the frame
// tick runs Watch, and a press of the button runs ShowMe.
RouteHintEntity::RouteHintEntity(const Ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.gameState->Subscribe([this](const GameState& state) { ReactGameState(state); }));
    AddUnsafe(engine::EveryUpdate().Subscribe([this](const std::int64_t&) { Watch(); }));
    if (_ctx.View) {
        AddUnsafe(_ctx.View->OnShowMe([this] { ShowMe(); }));
    }
}

// Attempts end here but never begin here: Watch begins them when it sees a new leader.
void RouteHintEntity::ReactGameState(GameState state) {
    switch (state) {
        case GameState::START:
            _streak.LevelShown(_ctx.levelIndex->Value());
            break;
        case GameState::GAMEOVER:
            _streak.Lost();
            EndAttempt();
            break;
        case GameState::FINISH:
            _streak.Won();
            EndAttempt();
            break;
        case GameState::NONE:
        // Entering PLAY does not stop the ghost; Watch stops it once the stroke has begun.
        case GameState::PLAY:
            break;
    }
}

void RouteHintEntity::Watch() {
    const LevelPm* level = _ctx.Level ? _ctx.Level() : nullptr;
    const engine::Ref<engine::Transform> leader =
        level && !level->convoy().empty() ? level->convoy().front() : engine::Ref<engine::Transform>();
    if (!leader) {
        // With the leader forgotten, whichever comes next counts as new and begins an attempt.
        _leader = {};
        EndAttempt();
        return;
    }
    // Every build of a level brings a new leader: a new attempt, also after a restart that never
    // left START.
    if (leader != _leader) {
        _leader = leader;
        BeginAttempt(*level, leader);
    }
    const GameState state = _ctx.gameState->Value();
    // Checked after the leader, so a level rebuilt while the state is still GAMEOVER or FINISH has
    // its attempt prepared all the same.
    if (state != GameState::START && state != GameState::PLAY) {
        return;
    }
    // _stroked stays set until the next attempt, so the attempt is ended by the stroke only once
    // and a later press of the button is ignored.
    if (!_stroked && StrokeBegun(*leader)) {
        _stroked = true;
        EndAttempt();
        return;
    }
    if (_mode == Mode::Off || !_ctx.View) {
        return;
    }
    const RouteGhost::Pose pose = _mode == Mode::Looping ? _ghost.Looping(_time) : _ghost.Once(_time);
    // Leaving the mode makes the view hide the line and the hand, so the finished pose needs no
    // drawing.
    if (_mode == Mode::Once && _time >= _ghost.runSeconds()) {
        SetMode(Mode::Off);
        return;
    }
    _ctx.View->Draw(pose);
    // Time moves on after the drawing, so a run's first frame shows second 0.
    _time += engine::Time::deltaTime();
}

void RouteHintEntity::BeginAttempt(const LevelPm& level, const engine::Ref<engine::Transform>& leader) {
    _stroked = false;
    // Built before the two checks below, which both ask whether this level's route is empty.
    _ghost = RouteGhost(leader->position(), level.level().hintRoute);
    const int index = _ctx.levelIndex->Value();
    _helpOffered = _streak.offersHelp() && !_ghost.empty();
    // With three guided levels the indices 0, 1 and 2 loop, while 3 and above, or a negative
    // index, start with the ghost off. SetMode also sets the time back to 0, so a new route grows
    // from its start even if the last one was still looping.
    SetMode(index >= 0 && index < kGuidedLevels && !_ghost.empty() ? Mode::Looping : Mode::Off);
    if (_ctx.View) {
        _ctx.View->SetShowMe(_helpOffered);
    }
}

// Runs on every frame without a leader; SetMode and SetShowMe announce only real changes, so the
// repeats reach no listener.
void RouteHintEntity::EndAttempt() {
    SetMode(Mode::Off);
    _helpOffered = false;
    if (_ctx.View) {
        _ctx.View->SetShowMe(false);
    }
}

void RouteHintEntity::ShowMe() {
    if (!_helpOffered || _stroked) {
        return;
    }
    // Heard with the press, as a route point is; the ghost shows from the same frame on.
    if (const auto& haptics = engine::Services::Current().haptics) {
        haptics->Play(engine::HapticKind::LightImpact);
    }
    // A ghost that already loops starts over and goes on looping; turning it into a single run
    // would end the guidance of a first level early.
    SetMode(_mode == Mode::Looping ? Mode::Looping : Mode::Once);
    if (_ctx.View) {
        _ctx.View->Draw(_mode == Mode::Looping ? _ghost.Looping(0.0f) : _ghost.Once(0.0f));
    }
}

void RouteHintEntity::SetMode(Mode mode) {
    const bool playing = mode != Mode::Off;
    // Compares playing with not playing, not the modes themselves: going from Looping to Once
    // restarts the time, but the view and the tutor are not told again.
    const bool changed = playing != (_mode != Mode::Off);
    _mode = mode;
    _time = 0.0f;
    if (!changed) {
        return;
    }
    if (_ctx.View) {
        _ctx.View->SetPlaying(playing);
    }
    if (_ctx.Tutor) {
        _ctx.Tutor->LendHand(playing);
    }
}

}  // namespace Pellworth
