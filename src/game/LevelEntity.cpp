/*
 * Repacks the level's context into LevelPm::ctx by position, so the argument order must follow
 * that struct's fields.
 */
#include "game/LevelEntity.hpp"

namespace Pellworth {

LevelEntity::LevelEntity(const ctx& context) : _ctx(context) {
    _pm = AddUnsafe(std::make_shared<LevelPm>(LevelPm::ctx{
        _ctx.content, _ctx.gameState, _ctx.Level, _ctx.levelIndex, _ctx.levelCounter, _ctx.shopCurrencyAmount,
        _ctx.showCanvasText, _ctx.AddCar, _ctx.carsCount, _ctx.canvas, _ctx._drowing}));
}

}  // namespace Pellworth
