#include "vehicles/Ground.hpp"

#include "engine/core/SettingsReader.hpp"

namespace Sketchway {

void Ground::Deserialize(engine::SettingsReader& settings) {
    settings.Read("syncMode", syncMode);
    settings.Read("gizmoEnable", gizmoEnable);
    settings.Read("gizmo", gizmo);
}

void Ground::AddCar(const engine::Ref<CarObject>& car) {
    if (car) {
        carObjects.push_back(car);
    }
}

}  // namespace Sketchway
