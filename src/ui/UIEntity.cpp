// SPDX-License-Identifier: MIT
#include "ui/UIEntity.hpp"

#include "engine/scene/GameObject.hpp"
#include "ui/GarageView.hpp"
#include "ui/LevelMapView.hpp"
#include "ui/LocalizedTexts.hpp"
#include "ui/RouteHintEntity.hpp"
#include "ui/SettingsView.hpp"
#include "ui/StartMenuView.hpp"
#include "ui/TutorEntity.hpp"
#include "ui/UIpm.hpp"
#include "vehicles/CarObject.hpp"

namespace Pellworth {

// Hands the shared game values to the parts of the user interface, once, during construction. It
// makes the floating labels first, then binds the heads-up display, the screens found under the
// canvas and the coin counter, and makes the two hint entities last. The order matters, since
// TutorEntity reads the level counter in its own constructor. Views that are absent are skipped,
// so a scene may leave out a screen and the others are still bound.
UIEntity::UIEntity(const ctx& context) : _ctx(context) {
    AddUnsafe(std::make_shared<UIpm>(UIpm::Ctx{.Destroy = _ctx._destroy,
                                               .Canvas = _ctx.canvas,
                                               .View = _ctx.contentLoader->GetCanvasText(),
                                               .ShowCanvasText = _ctx.showCanvasText}));
    // The display counts the level start that is already under way before the hint looks at the
    // counter.
    if (_ctx.gameInfoView) {
        // The lambdas below hold their own copy of this function instead of `this`, so they do not
        // lean on the entity's lifetime. They ask for the presenter on every call, because it
        // changes from level to level and is null between levels.
        const std::function<const LevelPm*()> level = _ctx.level;
        _ctx.gameInfoView->SetMain(GameInfoView::ctx{
            .gameState = _ctx.gameState,
            ._levelIndex = _ctx._levelIndex,
            .levelCounter = _ctx.levelCounter,
            .Finish = _ctx.Finish,
            .GameOver = _ctx.GameOver,
            .shopCurrencyAmount = _ctx.shopCurrencyAmount,
            .outcome =
                [level] {
                    // An empty function and a missing level end the same way, in a default
                    // LevelOutcome.
                    const LevelPm* pm = level ? level() : nullptr;
                    return pm ? pm->outcome() : LevelOutcome{};
                },
            .route =
                [level] {
                    const LevelPm* pm = level ? level() : nullptr;
                    // The leader is the front of the convoy; with no level, no cars or an empty
                    // reference there is no progress to report, so the default goes back.
                    if (!pm || pm->convoy().empty() || !pm->convoy().front()) {
                        return GameInfoView::RouteProgress{};
                    }
                    const auto* car = pm->convoy().front()->gameObject().GetComponent<Sketchway::CarObject>();
                    if (!car) {
                        return GameInfoView::RouteProgress{};
                    }
                    const Sketchway::CarObjectStates state = car->state();
                    // `drawn` is true as soon as the car has a node, even in the middle of a
                    // stroke, and also in Ready whatever the nodes. `setOff` follows the Moving
                    // state alone, so a car in Draw with three nodes gives true and false.
                    return GameInfoView::RouteProgress{
                        .drawn = !car->ownNodes().empty() || state == Sketchway::CarObjectStates::Ready,
                        .setOff = state == Sketchway::CarObjectStates::Moving};
                },
            .lesson =
                [level] {
                    const LevelPm* pm = level ? level() : nullptr;
                    return pm ? pm->level().lesson : std::string();
                },
            .stars = _ctx.stars});
    }
    // The screens over the level are found on the canvas they are drawn on.
    engine::GameObject* canvas = _ctx.canvas ? &_ctx.canvas->gameObject() : nullptr;
    // The labels the scene names by key get their texts before the first frame is drawn.
    if (canvas && !canvas->GetComponent<LocalizedTexts>()) {
        // The test above keeps a canvas that already has the component from getting a second one.
        canvas->AddComponent<LocalizedTexts>().Apply();
    }
    // This and the three lookups below work alike: a null canvas or a screen that is not found
    // gives null, and its binding is passed over.
    if (auto* startMenu = canvas ? canvas->GetComponentInChildren<StartMenuView>(true) : nullptr) {
        startMenu->SetMain(StartMenuView::ctx{.gameState = _ctx.gameState});
    }
    if (auto* settingsScreen = canvas ? canvas->GetComponentInChildren<SettingsView>(true) : nullptr) {
        settingsScreen->SetMain(
            SettingsView::ctx{.playerSettings = _ctx.playerSettings, .resetProgress = _ctx.resetProgress});
    }
    if (auto* levelMap = canvas ? canvas->GetComponentInChildren<LevelMapView>(true) : nullptr) {
        levelMap->SetMain(
            LevelMapView::ctx{._levelIndex = _ctx._levelIndex, .furthest = _ctx.furthestLevel, .Start = _ctx.Start});
    }
    if (auto* garage = canvas ? canvas->GetComponentInChildren<GarageView>(true) : nullptr) {
        // The catalogue may be null here, while the other values are passed on as they came.
        garage->SetMain(GarageView::ctx{.catalogue = _ctx.contentLoader ? _ctx.contentLoader->GetGarage() : nullptr,
                                        .garage = _ctx.garage,
                                        .coins = _ctx.shopCurrencyAmount,
                                        .press = _ctx.pressGarageItem});
    }
    if (_ctx.coinsCounterView) {
        _ctx.coinsCounterView->SetMain(CoinsCounterView::ctx{.shopCurrencyAmount = _ctx.shopCurrencyAmount});
    }
    // This is made even without a `tutor`, as TutorEntity tests its View before using it.
    // `levelCounter` must be set, because it is read at once: a count of 1 shows the first-level
    // hint, a count of 2 does not.
    AddUnsafe(std::make_shared<TutorEntity>(TutorEntity::Ctx{
        .View = _ctx.tutor, .LevelCounter = _ctx.levelCounter, .onClick = _ctx.onClick, .Level = _ctx.level}));
    // The route hint hangs on the tutor view, so both must exist before its entity is made.
    if (_ctx.tutor && _ctx.tutor->routeHint()) {
        AddUnsafe(std::make_shared<RouteHintEntity>(RouteHintEntity::Ctx{.View = _ctx.tutor->routeHint(),
                                                                         .Tutor = _ctx.tutor,
                                                                         .gameState = _ctx.gameState,
                                                                         .levelIndex = _ctx._levelIndex,
                                                                         .Level = _ctx.level}));
    }
}

}  // namespace Pellworth
