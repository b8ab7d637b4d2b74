// SPDX-License-Identifier: MIT
#include "run/ScriptDriver.hpp"

#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PauseSwitch.hpp"
#include "engine/ui/RectTransform.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Pellworth {

namespace {
constexpr int kFinger = 0;
}  // namespace

ScriptDriver::ScriptDriver(engine::Scene& scene, std::shared_ptr<engine::ScriptInputSource> input, Hooks hooks)
    : _scene(scene), _input(std::move(input)), _hooks(std::move(hooks)) {
    _pauseWatch = engine::PauseSwitch::Of(_scene).pausedByPlayerChanged().Subscribe([this](const bool& paused) {
        if (paused && _input->IsPressed(kFinger)) {
            _input->Cancel(kFinger);
            _pressGoesOn = true;
        }
    });
}

ScriptDriver::Outcome ScriptDriver::Run(const HeadlessScript& script) {
    Begin(script);
    while (Step()) {
    }
    return _outcome;
}

void ScriptDriver::Begin(const HeadlessScript& script) {
    _failure.clear();
    _outcome = Outcome::Completed;
    _playing = Play(script);
}

bool ScriptDriver::Step() { return _playing.Next(); }

engine::FrameGenerator ScriptDriver::Play(const HeadlessScript& script) {
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        if (std::holds_alternative<QuitStep>(script.steps[i])) {
            co_return;
        }
        _stepIndex = i;
        try {
            // The frame runs here, inside the step, so that a fault in it is named after the step too.
            for (auto step = PlayStep(script.steps[i], i); step.Next();) {
                if (_scene.quitRequested()) {
                    co_return;
                }
                Frame();
                co_yield engine::FrameDue{};
            }
        } catch (const std::logic_error& error) {
            // A finger asked to do what a real finger cannot, such as pressing twice.
            throw ScriptError(fmt::format("steps[{}]: {}", i, error.what()));
        }
        if (_outcome == Outcome::TimedOut || _scene.quitRequested()) {
            co_return;
        }
    }
}

void ScriptDriver::Frame() {
    // While the player's pause lasts no frame runs and no time passes, as in the window. A script
    // keeps playing behind other windows, as it always has.
    if (!engine::PauseSwitch::Of(_scene).pausedByPlayer()) {
        _scene.Tick();
    }
}

void ScriptDriver::Press(engine::Vector2 point) {
    // A press while paused is the pause's (it goes on, or the quit button takes it), and the
    // finger stays away from the game until it lifts.
    if (engine::PauseSwitch::Of(_scene).PressWhilePaused(point)) {
        _pressGoesOn = true;
        return;
    }
    _input->Press(kFinger, point);
}

void ScriptDriver::Move(engine::Vector2 point) {
    if (!_pressGoesOn) {
        _input->Move(kFinger, point);
    }
}

void ScriptDriver::Release() {
    if (_pressGoesOn) {
        _pressGoesOn = false;
        return;
    }
    _input->Release(kFinger);
}

engine::Vector2 ScriptDriver::ScreenPoint(engine::Vector2 world) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        // Before the first frame nothing is built yet, so a finger has nowhere to land.
        throw ScriptError(fmt::format(
            "steps[{}]: nothing is on the screen yet to aim the finger at; wait for the level first, for example "
            "with {{\"until\": {{\"state\": \"START\"}}}}",
            _stepIndex));
    }
    const float height = _hooks.groundHeight ? _hooks.groundHeight(world.x, world.y) : 0.0f;
    const engine::Vector3 screen = camera->WorldToScreenPoint({world.x, height, world.y});
    return {screen.x, screen.y};
}

std::optional<engine::Vector2> ScriptDriver::ButtonPoint(std::string_view name) const {
    // Depth first, in the scene's order: the first shown button of that name is the one a player
    // would see.
    std::vector<engine::GameObject*> pending = _scene.rootObjects();
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        engine::GameObject* object = pending.back();
        pending.pop_back();
        if (!object->activeInHierarchy()) {
            continue;
        }
        if (object->name() == name) {
            const auto* button = object->GetComponent<engine::Button>();
            const auto* rect = object->GetComponent<engine::RectTransform>();
            if (button && rect && button->IsInteractable()) {
                return rect->worldRect().center();
            }
        }
        for (std::size_t i = object->transform().childCount(); i > 0; --i) {
            pending.push_back(&object->transform().GetChild(i - 1).gameObject());
        }
    }
    return std::nullopt;
}

engine::FrameGenerator ScriptDriver::PlayStep(const ScriptStep& step, const std::size_t index) {
    return std::visit([this, index](const auto& each) { return PlayStep(each, index); }, step);
}

engine::FrameGenerator ScriptDriver::PlayStep(const WaitStep& wait, std::size_t) {
    for (int frame = 0; frame < wait.frames; ++frame) {
        co_yield engine::FrameDue{};
    }
}

engine::FrameGenerator ScriptDriver::PlayStep(const TapStep& tap, std::size_t) {
    const engine::Vector2 point = tap.screen.value_or(engine::Vector2(
        static_cast<float>(engine::Screen::width()) / 2.0f, 0.9f * static_cast<float>(engine::Screen::height())));
    Press(point);
    co_yield engine::FrameDue{};
    Release();
    co_yield engine::FrameDue{};
}

engine::FrameGenerator ScriptDriver::PlayStep(const PressStep& press, std::size_t) {
    Press(ScreenPoint(press.world));
    co_yield engine::FrameDue{};
}

engine::FrameGenerator ScriptDriver::PlayStep(const MoveStep& move, std::size_t) {
    Move(ScreenPoint(move.world));
    co_yield engine::FrameDue{};
}

engine::FrameGenerator ScriptDriver::PlayStep(const ReleaseStep&, std::size_t) {
    Release();
    co_yield engine::FrameDue{};
}

engine::FrameGenerator ScriptDriver::PlayStep(const StrokeStep& stroke, const std::size_t index) {
    engine::Vector2 at = stroke.world.front();
    if (stroke.fromLeader) {
        const auto leader = _hooks.leaderPosition ? _hooks.leaderPosition() : std::nullopt;
        if (!leader) {
            throw ScriptError(fmt::format("steps[{}].stroke: the level has no leader car to start on", index));
        }
        at = {leader->x, leader->z};
    }
    Press(ScreenPoint(at));
    co_yield engine::FrameDue{};
    for (const engine::Vector2 target : stroke.world) {
        // At most `step` world units a frame, ending exactly on every point.
        while (glm::distance(at, target) > stroke.step) {
            at += glm::normalize(target - at) * stroke.step;
            Move(ScreenPoint(at));
            co_yield engine::FrameDue{};
        }
        if (at != target) {
            at = target;
            Move(ScreenPoint(at));
            co_yield engine::FrameDue{};
        }
    }
    for (int frame = 0; frame < stroke.hold; ++frame) {
        co_yield engine::FrameDue{};
    }
    Release();
    co_yield engine::FrameDue{};
}

engine::FrameGenerator ScriptDriver::PlayStep(const UntilStep& until, const std::size_t index) {
    for (int frame = 0; frame < until.maxFrames; ++frame) {
        if (until.ReachedBy(_hooks.gameState())) {
            co_return;
        }
        co_yield engine::FrameDue{};
    }
    if (until.ReachedBy(_hooks.gameState())) {
        co_return;
    }
    std::string names;
    for (const GameState state : until.states) {
        names += (names.empty() ? "" : " or ") + std::string(GameStateName(state));
    }
    _failure = fmt::format("steps[{}].until: the game state did not become {} within {} frames", index, names,
                           until.maxFrames);
    _outcome = Outcome::TimedOut;
}

// Play ends the script at a quit before asking for its frames; a quit has none.
engine::FrameGenerator ScriptDriver::PlayStep(const QuitStep&, std::size_t) { co_return; }

engine::FrameGenerator ScriptDriver::PlayStep(const ClickStep& click, const std::size_t index) {
    const auto point = ButtonPoint(click.button);
    if (!point) {
        throw ScriptError(fmt::format("steps[{}].click: no button named \"{}\" is shown", index, click.button));
    }
    Press(*point);
    co_yield engine::FrameDue{};
    Release();
    co_yield engine::FrameDue{};
}

engine::FrameGenerator ScriptDriver::PlayStep(const KeyStep& key, std::size_t) {
    // While paused the key is the pause's, as the window's loop hands it.
    if (!engine::PauseSwitch::Of(_scene).KeyWhilePaused(key.key)) {
        _input->PressKey(key.key);
    }
    co_yield engine::FrameDue{};
}

}  // namespace Pellworth
