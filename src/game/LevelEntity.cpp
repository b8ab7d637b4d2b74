// SPDX-License-Identifier: MIT
#include "game/LevelEntity.hpp"

namespace Pellworth {

// Copies the handed-in context and builds the level's presenter from it, field by field.
// Constructing LevelPm is what spawns the level, so the home, cars, gates and finish exist once
// this constructor returns.
LevelEntity::LevelEntity(const ctx& context) : _ctx(context) {
    // AddUnsafe registers the presenter with this entity and returns it; _pm keeps it as well
    // because pm() dereferences that pointer without a check.
    _pm = AddUnsafe(std::make_shared<LevelPm>(LevelPm::ctx{.content = _ctx.content,
                                                           .gameState = _ctx.gameState,
                                                           .Level = _ctx.Level,
                                                           .levelIndex = _ctx.levelIndex,
                                                           .levelCounter = _ctx.levelCounter,
                                                           .shopCurrencyAmount = _ctx.shopCurrencyAmount,
                                                           .showCanvasText = _ctx.showCanvasText,
                                                           .AddCar = _ctx.AddCar,
                                                           .carsCount = _ctx.carsCount,
                                                           .canvas = _ctx.canvas,
                                                           ._drowing = _ctx._drowing,
                                                           .coinCounter = _ctx.coinCounter}));
}

}  // namespace Pellworth
