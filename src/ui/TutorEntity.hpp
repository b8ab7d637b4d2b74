// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "game/LevelPm.hpp"
#include "ui/TutorView.hpp"

#include <functional>
#include <memory>

namespace Pellworth {

// Decides once, when the user interface is built, whether a first-time player sees the hint; and
// on every level points the hint at the leader car when the convoy has stood at the end of its
// route for a second, until a new stroke begins.
class TutorEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct Ctx {
        engine::Ref<TutorView> View;
        std::shared_ptr<engine::ReactiveProperty<int>> LevelCounter;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> onClick;
        std::function<const LevelPm*()> Level;
    };

    // How long the leader stands at the end of its route before the hint points at it.
    static constexpr float kDeadEndSeconds = 1.0f;

    explicit TutorEntity(const Ctx& context);

private:
    void WatchDeadEnd();

    Ctx _ctx;
    float _waited = 0.0f;
};

}  // namespace Pellworth
