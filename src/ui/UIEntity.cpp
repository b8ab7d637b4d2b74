/*
 * Hands the shared properties and triggers of one ctx to the labels, the display, the coin counter
 * and the hints, so that they react to the same values without knowing how the others are built.
 * Views already in the scene are bound through SetMain, while the presenters are created here and
 * registered with AddUnsafe.
 */
#include "ui/UIEntity.hpp"

#include "ui/RouteHintEntity.hpp"
#include "ui/TutorEntity.hpp"
#include "ui/UIpm.hpp"

namespace Pellworth {

UIEntity::UIEntity(const ctx& context) : _ctx(context) {
    AddUnsafe(std::make_shared<UIpm>(
        UIpm::Ctx{_ctx._destroy, _ctx.canvas, _ctx.contentLoader->GetCanvasText(), _ctx.showCanvasText}));
    // The display counts the level start that is already under way before the hint looks at the
    // counter.
    if (_ctx.gameInfoView) {
        _ctx.gameInfoView->SetMain(GameInfoView::ctx{_ctx.gameState, _ctx._levelIndex, _ctx.levelCounter, _ctx.Finish,
                                                     _ctx.GameOver, _ctx.shopCurrencyAmount, [level = _ctx.level] {
                                                         // Looked up on each call because the level changes
                                                         // during a run; with no level the display gets a
                                                         // default outcome.
                                                         const LevelPm* pm = level ? level() : nullptr;
                                                         return pm ? pm->outcome() : LevelOutcome{};
                                                     }});
    }
    if (_ctx.coinsCounterView) {
        _ctx.coinsCounterView->SetMain(CoinsCounterView::ctx{_ctx.shopCurrencyAmount});
    }
    AddUnsafe(std::make_shared<TutorEntity>(TutorEntity::Ctx{_ctx.tutor, _ctx.levelCounter, _ctx.onClick, _ctx.level}));
    // The route hint is reached through the tutor, so without a tutor it gets no entity either.
    if (_ctx.tutor && _ctx.tutor->routeHint()) {
        AddUnsafe(std::make_shared<RouteHintEntity>(
            RouteHintEntity::Ctx{_ctx.tutor->routeHint(), _ctx.tutor, _ctx.gameState, _ctx._levelIndex, _ctx.level}));
    }
}

}  // namespace Pellworth
