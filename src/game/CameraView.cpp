// SPDX-License-Identifier: MIT
#include "game/CameraView.hpp"

#include "engine/scene/Screen.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "vehicles/CloneCarView.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pellworth {

namespace {

// How close to the finish's line, across the arch, the leader counts as arrived.
constexpr float kArrivedDistance = 1.5f;
// How high a gate's banner with its label stands above the gate's place, and half its width.
constexpr float kGateBannerHeight = 3.0f;
constexpr float kGateHalfWidth = 3.0f;
// Half the length of the longest obstacle (a barrier), along its own x.
constexpr float kObstacleHalfLength = 2.0f;
// Where the finish's count label hangs, from the finish's place.
constexpr engine::Vector3 kFinishLabel{0.0f, 2.0f, -1.5f};
// How close to a gate the leader is when the follow view looks back at the tail.
constexpr float kGateNear = 12.0f;
// How far ahead in time the follow view keeps the leader in sight, seconds: about twice the
// camera's damping, the time it takes to catch up.
constexpr float kLead = 0.5f;
// How tall the finish arch stands.
constexpr float kArchHeight = 5.0f;
// How far the home's pad and its count reach from its middle.
constexpr float kHomeReach = 3.5f;
// How far a car's body, and the finish's count text, reach from their middle.
constexpr float kCarReach = 1.5f;
constexpr float kLabelReach = 2.5f;
// How high a car's roof and count stand.
constexpr float kCarHeight = 1.5f;
// The turns the drawing view chooses among, in degrees.
constexpr float kYawStep = 45.0f;

engine::Vector3 Ground(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }

// How much a view that faces the finish arch is liked, against one in which the way runs up the
// screen (1).
constexpr float kArchFacingWeight = 0.75f;

engine::Vector3 Direction(float yawDegrees) { return engine::Euler(0.0f, yawDegrees, 0.0f) * engine::kForward; }

}  // namespace

void CameraView::Deserialize(engine::SettingsReader& settings) {
    settings.Read("roadWidth", roadWidth);
    settings.Read("behindLeader", behindLeader);
    settings.Read("beyondFinish", beyondFinish);
    settings.Read("aboveFinish", aboveFinish);
    settings.Read("arrivalReach", arrivalReach);
    settings.Read("topBar", topBar);
    settings.Read("turnCost", turnCost);
    settings.Read("showChangedFor", showChangedFor);
    settings.RequireNotNegative("roadWidth", roadWidth);
    settings.RequireNotNegative("behindLeader", behindLeader);
    settings.RequireNotNegative("beyondFinish", beyondFinish);
    settings.RequireNotNegative("aboveFinish", aboveFinish);
    settings.RequireNotNegative("arrivalReach", arrivalReach);
    settings.RequireNotNegative("topBar", topBar);
    settings.RequireNotNegative("turnCost", turnCost);
    settings.RequireNotNegative("showChangedFor", showChangedFor);
}

void CameraView::SetMain(const ctx& context) {
    _subscriptions.clear();
    _ctx = context;
    leader = nullptr;
    arrived = false;
    chosenForAspect = 0.0f;
    convoySeen.clear();
    changed.clear();
    approach = engine::Vector3(0.0f);
    leaderSeen = false;
    leaderVelocity = engine::Vector3(0.0f);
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
    const engine::Vector3 along = Ground(_ctx.Level->finishPosition - _ctx.Level->homePosition);
    return engine::IsZero(along) ? engine::kForward : glm::normalize(along);
}

float CameraView::levelYaw() const {
    const engine::Vector3 forward = levelForward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

engine::Vector3 CameraView::viewForward() const { return Direction(chosenYaw); }

float CameraView::viewYaw() const { return chosenYaw; }

engine::Vector3 CameraView::finishLabel() const {
    return _ctx.Level ? _ctx.Level->finishPosition + kFinishLabel : kFinishLabel;
}

void CameraView::Start() { Direct(); }

void CameraView::LateUpdate() { Direct(); }

void CameraView::OnDestroy() { _subscriptions.clear(); }

void CameraView::Direct() {
    if (!vcam || !_ctx.Level) {
        return;
    }
    clock += engine::Time::deltaTime();
    // The top bar's share of the screen, in the canvas's own scale (the portrait fit without one).
    const float height = static_cast<float>(engine::Screen::height());
    const std::vector<engine::Canvas*> canvases = engine::Canvas::allCanvases();
    const float scale = canvases.empty()
                            ? std::min(static_cast<float>(engine::Screen::width()) / engine::Canvas::kReferenceWidth,
                                       height / engine::Canvas::kReferenceHeight)
                            : canvases.front()->scaleFactor();
    vcam->KeepClearAtTop(height > 0.0f ? topBar * scale / height : 0.0f);
    ChooseYaw();
    WatchConvoy();
    if (crashed) {
        vcam->Hold(shakePending);
        shakePending = false;
        return;
    }
    const engine::Vector3 position = leader ? leader->transform().position() : _ctx.Level->homePosition;
    const float deltaTime = engine::Time::deltaTime();
    if (deltaTime > 0.0f) {
        leaderVelocity = leaderSeen ? Ground(position - leaderLast) / deltaTime : engine::Vector3(0.0f);
    }
    leaderLast = position;
    leaderSeen = true;
    const GameState state = _ctx.gameState ? _ctx.gameState->Value() : GameState::START;
    arrived = arrived || Arrived(position);
    if (arrived || state == GameState::FINISH || state == GameState::GAMEOVER) {
        const std::vector<engine::Vector3> points = ArrivalPoints();
        vcam->Frame(points, chosenYaw);
        return;
    }
    const float fromFinish = position.z - _ctx.Level->finishPosition.z;
    if (std::abs(fromFinish) > kArrivedDistance) {
        approach = {0.0f, 0.0f, fromFinish > 0.0f ? 1.0f : -1.0f};
    }
    // Only a car on its way is followed; a car that waits for its route, or stands at the end of
    // it, is shown with the whole level so that the player can draw on.
    if (state == GameState::PLAY && leader && leader->state() == Sketchway::CarObjectStates::Moving) {
        const std::vector<engine::Vector3> points = FollowPoints(position);
        vcam->Follow(position, chosenYaw, points);
        return;
    }
    const std::vector<engine::Vector3> points = DrawingPoints(position);
    vcam->Frame(points, chosenYaw);
}

void CameraView::ChooseYaw() {
    const float aspect = vcam->aspect();
    if (chosenForAspect > 0.0f && std::abs(aspect - chosenForAspect) < 1e-3f) {
        return;
    }
    chosenForAspect = aspect;
    std::vector<engine::Vector3> points = LevelPoints(levelForward());
    const engine::Vector3 home = _ctx.Level->homePosition;
    points.push_back({0.5f * roadWidth, home.y, home.z});
    points.push_back({-0.5f * roadWidth, home.y, home.z});
    engine::Vector3 middle(0.0f);
    for (const engine::Vector3 point : points) {
        middle += point / static_cast<float>(points.size());
    }
    // The way from the home to the finish should run up the screen; where it runs across, to the
    // right, as a player reads. The finish arch stands across the field's x axis: seen edge on it is
    // a thin line, so views that face it are liked better. The field's axes and diagonals are the
    // turns to choose from.
    const engine::Vector3 way = levelForward();
    const auto liking = [way](float yaw) {
        const engine::Vector3 ahead = Direction(yaw);
        const engine::Vector3 right = engine::Euler(0.0f, yaw, 0.0f) * engine::kRight;
        const float up = glm::dot(way, ahead);
        const float archFacing = std::abs(ahead.z);
        return up + 0.25f * glm::dot(way, right) * (1.0f - std::abs(up)) + kArchFacingWeight * archFacing;
    };
    const engine::CameraRig::Insets insets = vcam->insets();
    float best = std::numeric_limits<float>::max();
    float bestLiking = std::numeric_limits<float>::lowest();
    for (float yaw = -180.0f + kYawStep; yaw <= 180.0f; yaw += kYawStep) {
        bestLiking = std::max(bestLiking, liking(yaw));
    }
    for (float yaw = -180.0f + kYawStep; yaw <= 180.0f; yaw += kYawStep) {
        const engine::CameraRig::Pose pose = engine::CameraRig::Fit(
            points, engine::Euler(vcam->framePitch(), yaw, 0.0f), vcam->fieldOfView(), aspect, insets);
        const float cost = glm::distance(pose.position, middle) * (1.0f + turnCost * (bestLiking - liking(yaw)));
        if (cost < best) {
            best = cost;
            chosenYaw = yaw;
        }
    }
    chosenYaw = std::remainder(chosenYaw, 360.0f);
}

void CameraView::WatchConvoy() {
    const CarList* cars = _ctx.convoy ? _ctx.convoy() : nullptr;
    if (!cars) {
        convoySeen.clear();
        return;
    }
    // The convoy only grows and shrinks at its tail, so the copy follows it there: a frame with ten
    // thousand cars copies none of them.
    const bool watched = !convoySeen.empty();
    if (cars->size() > convoySeen.size()) {
        for (std::size_t i = convoySeen.size(); i < cars->size(); ++i) {
            const engine::Ref<engine::Transform>& car = (*cars)[i];
            if (watched && car) {
                changed.push_back({car, car->position(), clock + showChangedFor});
            }
            convoySeen.push_back(car);
        }
    } else {
        for (std::size_t i = cars->size(); i < convoySeen.size(); ++i) {
            if (const engine::Ref<engine::Transform>& car = convoySeen[i]) {
                changed.push_back({car, car->position(), clock + showChangedFor});
            }
        }
        convoySeen.resize(cars->size());
    }
    std::erase_if(changed, [this](const ChangedCar& car) { return car.until < clock; });
    for (ChangedCar& car : changed) {
        if (car.car) {
            car.lastSeen = car.car->position();
        }
    }
}

bool CameraView::Arrived(engine::Vector3 leaderPosition) const {
    const engine::Vector3 offset = leaderPosition - _ctx.Level->finishPosition;
    return std::abs(offset.z) < kArrivedDistance && std::abs(offset.x) < 0.25f * roadWidth;
}

std::vector<engine::Vector3> CameraView::LevelPoints(engine::Vector3 forward) const {
    const engine::Vector3 finish = _ctx.Level->finishPosition;
    const float halfArch = 0.25f * roadWidth;
    const engine::Vector3 home = _ctx.Level->homePosition;
    std::vector<engine::Vector3> points{
        home - forward * behindLeader,
        home + engine::kUp * kCarHeight,
        // The home's pad and its count beside it.
        home + engine::Vector3(kHomeReach, 0.0f, kHomeReach),
        home + engine::Vector3(-kHomeReach, 0.0f, -kHomeReach),
        home + engine::Vector3(kHomeReach, 0.0f, -kHomeReach),
        home + engine::Vector3(-kHomeReach, 0.0f, kHomeReach),
        finish + engine::kRight * halfArch,
        finish - engine::kRight * halfArch,
        finish + engine::kRight * halfArch + engine::kUp * kArchHeight,
        finish - engine::kRight * halfArch + engine::kUp * kArchHeight,
        finish + forward * beyondFinish,
        finish + engine::kUp * aboveFinish,
        finishLabel() + engine::kRight * kLabelReach,
        finishLabel() - engine::kRight * kLabelReach,
    };
    // Whatever the route must take or miss is on screen too, also where it stands behind the home.
    for (const auto& gate : _ctx.Level->_countChangers) {
        const engine::Vector3 across = gate->rotation * engine::kRight * kGateHalfWidth;
        points.push_back(gate->position + engine::kUp * kGateBannerHeight);
        points.push_back(gate->position + across);
        points.push_back(gate->position - across);
    }
    for (const auto& obstacle : _ctx.Level->_obstacles) {
        const engine::Vector3 along = obstacle->rotation * engine::kRight * kObstacleHalfLength;
        for (const engine::Vector3 at :
             {obstacle->position, obstacle->move ? obstacle->move->to : obstacle->position}) {
            points.push_back(at + along);
            points.push_back(at - along);
        }
    }
    for (const auto& coin : _ctx.Level->coins) {
        points.push_back(coin->position);
    }
    return points;
}

std::vector<engine::Vector3> CameraView::DrawingPoints(engine::Vector3 leaderPosition) const {
    std::vector<engine::Vector3> points = LevelPoints(viewForward());
    // The road's edges where the car stands: the player may draw anywhere across it.
    const float halfRoad = 0.5f * roadWidth;
    points.push_back(leaderPosition - viewForward() * behindLeader);
    points.push_back(leaderPosition + engine::kUp * kCarHeight);
    points.push_back({halfRoad, leaderPosition.y, leaderPosition.z});
    points.push_back({-halfRoad, leaderPosition.y, leaderPosition.z});
    return points;
}

std::vector<engine::Vector3> CameraView::FollowPoints(engine::Vector3 leaderPosition) const {
    // The leader and its count, the finish's count it drives for, and what a gate just changed.
    std::vector<engine::Vector3> points;
    const auto body = [&points](engine::Vector3 at, float reach) {
        for (const engine::Vector3 corner :
             {engine::Vector3(reach, 0.0f, reach), engine::Vector3(-reach, 0.0f, -reach),
              engine::Vector3(reach, 0.0f, -reach), engine::Vector3(-reach, 0.0f, reach)}) {
            points.push_back(at + corner);
        }
        points.push_back(at + engine::kUp * kCarHeight);
    };
    // The leader and its count where it is and where it will be once the camera's damping has
    // caught up, so that a car driving towards the screen's edge never slips past it.
    for (const engine::Vector3 at : {leaderPosition, leaderPosition + leaderVelocity * kLead}) {
        body(at, kCarReach);
        body(at + engine::kUp * kCarHeight, kLabelReach);
    }
    // The label's text, all of it, not only where it hangs.
    body(finishLabel(), kLabelReach);
    for (const ChangedCar& car : changed) {
        body(car.lastSeen, kCarReach);
    }
    // Near a gate the tail, where a gate's cars join or burn, is in sight before the gate counts.
    const CarList* cars = _ctx.convoy ? _ctx.convoy() : nullptr;
    const bool nearGate = std::any_of(
        _ctx.Level->_countChangers.begin(), _ctx.Level->_countChangers.end(), [leaderPosition](const auto& gate) {
            return glm::distance(Ground(gate->position), Ground(leaderPosition)) < kGateNear;
        });
    if (nearGate && cars && !cars->empty() && cars->back()) {
        const engine::Transform& tail = *cars->back();
        body(tail.position(), kCarReach);
        body(tail.position() - tail.forward() * CloneCarView::kSpawnDistance, kCarReach);
    }
    return points;
}

std::vector<engine::Vector3> CameraView::ArrivalPoints() const {
    const engine::Vector3 finish = _ctx.Level->finishPosition;
    const float halfArch = 0.25f * roadWidth;
    // The side the convoy comes from: where the leader was before it arrived, else the home's side.
    engine::Vector3 from = approach;
    if (engine::IsZero(from)) {
        from = {0.0f, 0.0f, _ctx.Level->homePosition.z > finish.z ? 1.0f : -1.0f};
    }
    std::vector<engine::Vector3> points{
        finish + engine::kRight * halfArch + engine::kUp * kArchHeight,
        finish - engine::kRight * halfArch + engine::kUp * kArchHeight,
        finish - from * beyondFinish,
        finish + engine::kUp * aboveFinish,
        finishLabel(),
        // Some road before the arch, so that a wide window does not frame the arch from up close.
        finish + from * (0.5f * arrivalReach),
    };
    // The cars still short of the finish and close to it; those past it drive on unseen.
    if (const CarList* cars = _ctx.convoy ? _ctx.convoy() : nullptr) {
        for (const engine::Ref<engine::Transform>& car : *cars) {
            if (!car) {
                continue;
            }
            const engine::Vector3 offset = Ground(car->position() - finish);
            if (glm::dot(offset, from) > 0.0f && glm::length(offset) < arrivalReach) {
                points.push_back(car->position() + from * 2.0f);
            }
        }
    }
    return points;
}

}  // namespace Pellworth
