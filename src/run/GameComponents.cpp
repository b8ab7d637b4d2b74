// SPDX-License-Identifier: MIT
#include "run/GameComponents.hpp"

#include "app/EnterPoint.hpp"
#include "art/GameArt.hpp"
#include "camera/CameraOrbit.hpp"
#include "camera/InputManager.hpp"
#include "engine/platform/EngineComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/CameraView.hpp"
#include "game/FinishView.hpp"
#include "game/GroundView.hpp"
#include "track/CoinsView.hpp"
#include "track/CountChangerView.hpp"
#include "track/HomeView.hpp"
#include "track/ObstacleMotion.hpp"
#include "track/ObstacleView.hpp"
#include "ui/CanvasTextView.hpp"
#include "ui/CarCounterUIView.hpp"
#include "ui/CoinsCounterView.hpp"
#include "ui/GameInfoView.hpp"
#include "ui/GarageView.hpp"
#include "ui/LevelMapView.hpp"
#include "ui/RouteHintView.hpp"
#include "ui/SettingsView.hpp"
#include "ui/StartMenuView.hpp"
#include "ui/TutorView.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/CarView.hpp"
#include "vehicles/CloneCarView.hpp"
#include "vehicles/Ground.hpp"
#include "vehicles/LeaderMark.hpp"

namespace Pellworth {

// Fills the registry with every component type that content may name. The game's art is registered
// first, then the engine's own components, then the game's, each tying a C++ type to the text name
// content uses for it. The function keeps no state: what it adds lives in the registry passed in
// and in whatever RegisterGameArt fills. A new component class becomes nameable only once it has a
// line here.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterGameArt();
    engine::RegisterEngineComponents(registry);
    // The name is a separate text, not derived from the class. Renaming the class leaves content
    // working, while changing the text breaks every template or scene that uses it.
    registry.Register<EnterPoint>("EnterPoint");
    registry.Register<CameraView>("CameraView");
    registry.Register<GroundView>("GroundView");
    // Types from the Sketchway and SceneManagement namespaces go in under their bare names. The
    // namespace is not part of what content writes, so two classes with the same short name in
    // different namespaces would ask for the same entry.
    registry.Register<Sketchway::Ground>("Ground");
    registry.Register<Sketchway::CarObject>("CarObject");
    registry.Register<CountChangerView>("CountChangerView");
    registry.Register<ObstacleView>("ObstacleView");
    registry.Register<ObstacleMotion>("ObstacleMotion");
    registry.Register<CoinsView>("CoinsView");
    registry.Register<HomeView>("HomeView");
    registry.Register<FinishView>("FinishView");
    registry.Register<CarView>("CarView");
    registry.Register<Sketchway::LeaderMark>("LeaderMark");
    registry.Register<CloneCarView>("CloneCarView");
    registry.Register<GameInfoView>("GameInfoView");
    registry.Register<CoinsCounterView>("CoinsCounterView");
    registry.Register<TutorView>("TutorView");
    registry.Register<RouteHintView>("RouteHintView");
    registry.Register<CanvasTextView>("CanvasTextView");
    registry.Register<CarCounterUIView>("CarCounterUIView");
    registry.Register<StartMenuView>("StartMenuView");
    registry.Register<GarageView>("GarageView");
    registry.Register<SettingsView>("SettingsView");
    registry.Register<LevelMapView>("LevelMapView");
    registry.Register<SceneManagement::InputManager>("InputManager");
    registry.Register<SceneManagement::CameraOrbit>("CameraOrbit");
}

}  // namespace Pellworth
