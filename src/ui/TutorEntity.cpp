// SPDX-License-Identifier: MIT
#include "ui/TutorEntity.hpp"

#include "engine/rx/EveryUpdate.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"

namespace Pellworth {

TutorEntity::TutorEntity(const Ctx& context) : _ctx(context) {
    // The heads-up display has already counted this run's first level start.
    if (_ctx.LevelCounter->Value() <= 1 && _ctx.View) {
        _ctx.View->SetMain(TutorView::ctx{.onClick = _ctx.onClick});
    }
    // The hint's object is hidden most of the time and runs nothing then, so the watch runs here.
    if (_ctx.View && _ctx.Level) {
        AddUnsafe(engine::EveryUpdate().Subscribe([this](const std::int64_t&) { WatchDeadEnd(); }));
    }
}

void TutorEntity::WatchDeadEnd() {
    TutorView* view = _ctx.View.get();
    const LevelPm* level = _ctx.Level();
    if (!view || !level || !level->leaderWaitsForRoute()) {
        _waited = 0.0f;
        if (view && view->pointsAtLeader()) {
            view->StopPointing();
        }
        return;
    }
    _waited += engine::Time::deltaTime();
    if (_waited >= kDeadEndSeconds && !level->convoy().empty() && level->convoy().front()) {
        view->PointAt(level->convoy().front()->position());
    }
}

}  // namespace Pellworth
