#include "game/CameraView.hpp"

#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"

#include <cmath>

namespace Pellworth {

namespace {

// How close to the finish, along the level, the leader counts as arrived.
constexpr float kArrivedDistance = 1.0f;

}  // namespace

void CameraView::Deserialize(engine::SettingsReader& settings) {
    settings.Read("roadWidth", roadWidth);
    settings.Read("behindLeader", behindLeader);
    settings.Read("beyondFinish", beyondFinish);
    settings.Read("aboveFinish", aboveFinish);
    settings.Read("arrivalReach", arrivalReach);
    settings.RequireNotNegative("roadWidth", roadWidth);
    settings.RequireNotNegative("behindLeader", behindLeader);
    settings.RequireNotNegative("beyondFinish", beyondFinish);
    settings.RequireNotNegative("aboveFinish", aboveFinish);
    settings.RequireNotNegative("arrivalReach", arrivalReach);
}

void CameraView::SetMain(const ctx& context) {
    _subscriptions.clear();
    _ctx = context;
    leader = nullptr;
    vcam = GetComponent<engine::CameraRig>();
    if (_ctx.AddCar) {
        _subscriptions.push_back(
            _ctx.AddCar->SubscribeWithSkip([this](const engine::Ref<Sketchway::CarObject>& car) { leader = car; }));
    }
    if (_ctx.crash) {
        _subscriptions.push_back(_ctx.crash->Subscribe([this] {
            crashed = true;
            shakePending = true;
        }));
    }
}

engine::Vector3 CameraView::levelForward() const {
    if (!_ctx.Level) {
        return engine::kForward;
    }
    engine::Vector3 along = _ctx.Level->finishPosition - _ctx.Level->homePosition;
    along.y = 0.0f;
    return engine::IsZero(along) ? engine::kForward : glm::normalize(along);
}

float CameraView::levelYaw() const {
    const engine::Vector3 forward = levelForward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

void CameraView::Start() { Direct(); }

void CameraView::LateUpdate() { Direct(); }

void CameraView::OnDestroy() { _subscriptions.clear(); }

void CameraView::Direct() {
    if (!vcam || !_ctx.Level) {
        return;
    }
    if (crashed) {
        vcam->Hold(shakePending);
        shakePending = false;
        return;
    }
    const float yaw = levelYaw();
    const engine::Vector3 forward = levelForward();
    const engine::Vector3 position = leader ? leader->transform().position() : _ctx.Level->homePosition;
    const GameState state = _ctx.gameState ? _ctx.gameState->Value() : GameState::START;
    const bool arrived = glm::dot(position - _ctx.Level->finishPosition, forward) > -kArrivedDistance;
    if (arrived || state == GameState::FINISH || state == GameState::GAMEOVER) {
        const std::vector<engine::Vector3> points = ArrivalPoints();
        vcam->Frame(points, yaw);
        return;
    }
    // Only a car on its way is followed; a car that waits for its route, or stands at the end of
    // it, is shown with the whole road ahead so that the player can draw on.
    if (state == GameState::PLAY && leader && leader->state() == Sketchway::CarObjectStates::Moving) {
        vcam->Follow(position, yaw);
        return;
    }
    const std::vector<engine::Vector3> points = DrawingPoints(position);
    vcam->Frame(points, yaw);
}

namespace {
// How high a gate's banner with its label stands above the gate's place.
constexpr float kGateBannerHeight = 3.0f;
}  // namespace

std::vector<engine::Vector3> CameraView::DrawingPoints(engine::Vector3 leaderPosition) const {
    const engine::Vector3 forward = levelForward();
    const engine::Vector3 side = glm::cross(engine::kUp, forward);
    const engine::Vector3 finish = _ctx.Level->finishPosition;
    // The road's edges where the car stands: beyond the car the road only narrows on screen.
    const float across = glm::dot(leaderPosition, side);
    const float halfRoad = 0.5f * roadWidth;
    const engine::Vector3 edge = leaderPosition - side * across;
    std::vector<engine::Vector3> points{
        leaderPosition - forward * behindLeader,
        edge + side * halfRoad,
        edge - side * halfRoad,
        finish + forward * beyondFinish,
        finish + engine::kUp * aboveFinish,
    };
    // Whatever the route must take or miss is on screen too, also where it stands behind the home.
    for (const auto& gate : _ctx.Level->_countChangers) {
        points.push_back(gate->position + engine::kUp * kGateBannerHeight);
    }
    for (const auto& obstacle : _ctx.Level->_obstacles) {
        points.push_back(obstacle->position);
    }
    for (const auto& coin : _ctx.Level->coins) {
        points.push_back(coin->position);
    }
    return points;
}

std::vector<engine::Vector3> CameraView::ArrivalPoints() const {
    const engine::Vector3 forward = levelForward();
    const engine::Vector3 side = glm::cross(engine::kUp, forward);
    const engine::Vector3 finish = _ctx.Level->finishPosition;
    const float halfArch = 0.25f * roadWidth;
    std::vector<engine::Vector3> points{
        finish + side * halfArch,
        finish - side * halfArch,
        finish + forward * beyondFinish,
        finish + engine::kUp * aboveFinish,
        // Some road before the arch, so that a wide window does not frame the arch from up close.
        finish - forward * (0.5f * arrivalReach),
    };
    // The cars still short of the finish and close to it; those past it drive on unseen.
    if (const CarList* cars = _ctx.convoy ? _ctx.convoy() : nullptr) {
        for (const engine::Ref<engine::Transform>& car : *cars) {
            if (!car) {
                continue;
            }
            const float before = glm::dot(finish - car->position(), forward);
            if (before > 0.0f && before < arrivalReach) {
                points.push_back(car->position() - forward * 2.0f);
            }
        }
    }
    return points;
}

}  // namespace Pellworth
