// SPDX-License-Identifier: MIT
#include "vehicles/CarObject.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"
#include "vehicles/Ground.hpp"
#include "vehicles/Motion.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace Sketchway {

namespace {

// Turns a pointer stroke into a route of nodes and drives the car along it. Update runs the
// stroke: a press on the car leads from Start to Draw, and release leads to Ready once a node
// exists. LateUpdate drives in the Moving state, where Moving() picks the next node as
// `targetPosition` and move() steps towards it; a zero `targetPosition` means that no target is
// set. When the nodes run out during play, the state returns to Start and a new stroke extends the
// same route. Nodes and ribbon pieces stay until Clear.
engine::Vector3 Raised(engine::Vector3 position, float height) {
    return position + engine::Vector3(0.0f, height, 0.0f);
}

// Flat normals for a ribbon piece: each vertex takes the normal of the triangles it belongs to.
std::vector<engine::Vector3> RecalculateNormals(const std::vector<engine::Vector3>& vertices,
                                                const std::vector<std::uint32_t>& triangles) {
    std::vector<engine::Vector3> normals(vertices.size(), engine::Vector3(0.0f));
    // The bound drops an incomplete triple at the end and lets an empty list through.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const engine::Vector3 a = vertices[triangles[i]];
        const engine::Vector3 b = vertices[triangles[i + 1]];
        const engine::Vector3 c = vertices[triangles[i + 2]];
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles weigh more at a shared vertex.
        const engine::Vector3 face = glm::cross(b - a, c - a);
        for (std::size_t k = 0; k < 3; ++k) {
            normals[triangles[i + k]] += face;
        }
    }
    for (engine::Vector3& normal : normals) {
        // A vertex that no triangle uses still has a zero sum, which cannot be normalized, so it
        // points up instead.
        normal = engine::IsZero(normal) ? engine::kUp : glm::normalize(normal);
    }
    return normals;
}

void RequirePositive(engine::SettingsReader& settings, std::string_view key, float value) {
    // Written as a negation so that NaN fails too; infinity passes the first test and is caught by
    // the second.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        settings.Fail(key, "a number above 0");
    }
}

}  // namespace

void CarObject::Deserialize(engine::SettingsReader& settings) {
    settings.Read("speed", speed);
    settings.Read("turnStrength", turnStrength);
    settings.Read("height", height);
    settings.Read("targetHitDistance", targetHitDistance);
    settings.Read("enableSpeedController", enableSpeedController);
    settings.Read("steerAngleThreshold", steerAngleThreshold);
    settings.Read("limitedSpeed", limitedSpeed);
    settings.Read("obstacleSupport", obstacleSupport);
    settings.Read("showBrush", showBrush);
    settings.ReadAsset("brush", brush);
    settings.Read("brushSize", brushSize);
    settings.Read("brushExplanationDistance", brushExplanationDistance);
    settings.Read("showHelpeLines", showHelpeLines);
    settings.Read("showLine", showLine);
    settings.Read("lineWidth", lineWidth);
    settings.Read("lineHeight", lineHeight);
    settings.ReadColor("material", material.color);
    settings.RequireNotNegative("speed", speed);
    settings.RequireNotNegative("turnStrength", turnStrength);
    settings.RequireNotNegative("targetHitDistance", targetHitDistance);
    settings.RequireNotNegative("limitedSpeed", limitedSpeed);
    settings.RequireNotNegative("brushSize", brushSize);
    // The segment test walks the segment in steps of this length; it must make progress.
    RequirePositive(settings, "brushExplanationDistance", brushExplanationDistance);
    settings.RequireNotNegative("lineWidth", lineWidth);
}

void CarObject::SetMain(const ctx& context) { _ctx = context; }

void CarObject::Start() {
    // A car removed with its level before its first frame never starts.
    if (gameObject().destroyPending()) {
        return;
    }
    Init();
}

void CarObject::Init() {
    // The collider may be missing; isRayHit then returns false and the car cannot be pressed.
    _collider = GetComponent<engine::BoxCollider>();
    FixeCurrentPosition();
    if (!brush) {
        // Markers are plain empty objects unless the template names a look for them.
        engine::TemplateNode marker;
        marker.name = "brush";
        // addNode dereferences `brush` without a test, so it has to be filled here.
        brush = std::make_shared<const engine::Template>("", std::move(marker));
    }
    // A diagnostic line beside the car, switched off; the game never shows it.
    engine::GameObject& line = gameObject().scene().CreateGameObject("Line", &transform());
    auto& renderer = line.AddComponent<engine::LineRenderer>();
    renderer.SetEnabled(false);
    helperLine = &renderer;
}

void CarObject::FixeCurrentPosition() {
    engine::Log::Info("Current position is fixed");
    startSituatuin = CarObjectSituation(engine::Ref<engine::Transform>(&transform()));
}

void CarObject::Clear() {
    // The start situation is applied again only if a route was drawn; a car without nodes stays
    // where it is.
    if (!nodes.empty()) {
        startSituatuin.setValueFor(engine::Ref<engine::Transform>(&transform()));
    }
    for (const std::shared_ptr<PathNode>& node : nodes) {
        node->destroy();
    }
    nodes.clear();
    for (const engine::Ref<engine::GameObject>& piece : lines) {
        engine::Destroy(piece);
    }
    lines.clear();
}

void CarObject::OnDestroy() { Clear(); }

bool CarObject::pointerRay(engine::Ray& ray) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return false;
    }
    ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    return true;
}

bool CarObject::isRayHit() {
    engine::Ray ray;
    engine::RaycastHit hit;
    return pointerRay(ray) && isRayHit(ray, hit);
}

bool CarObject::isRayHit(const engine::Ray& ray, engine::RaycastHit& hit) {
    if (!_collider) {
        return false;
    }
    // The ray reaches as far as the car plus the full diagonal of its box: a car 10 away with a
    // diagonal of 5 gives 15.
    const float reach = glm::distance(ray.origin, transform().position()) + glm::length(_collider->bounds().size);
    return _collider->Raycast(ray, hit, reach);
}

bool CarObject::isRayHitInObstacleSupport(const engine::Ray& ray, engine::RaycastHit& hit, float maxDistance) {
    if (!engine::Physics::Raycast(ray, hit, maxDistance) || !hit.collider) {
        return false;
    }
    const engine::GameObject* first = &hit.collider->gameObject();
    // Only the first thing struck counts, and it must be this car or the canvas; anything else in
    // front blocks the point.
    return first == &gameObject() || (canvas && first == &canvas->gameObject());
}

// The drawing state machine; it runs whatever the game state, only the driving asks for it.
void CarObject::Update() {
    if (engine::Input::GetMouseButton(0)) {
        switch (currentState) {
            case CarObjectStates::Start: {
                if (_ctx._drowing) {
                    _ctx._drowing->SetValue(false);
                }
                engine::Ray ray;
                engine::RaycastHit hit;
                // This runs on every frame the button is held, so a pointer that slides onto the
                // car while pressed starts a stroke too.
                if (pointerRay(ray) && isRayHit(ray, hit)) {
                    currentState = CarObjectStates::Draw;
                    // A quick finger is off the car by the next frame; the route still starts here.
                    pressPoint = groundPointUnder(ray);
                }
                break;
            }
            case CarObjectStates::Draw:
                if (_ctx._drowing) {
                    _ctx._drowing->SetValue(true);
                }
                draw();
                break;
            // In the other states, such as Ready and Moving, a held button changes nothing.
            default:
                break;
        }
        return;
    }
    if (_ctx._drowing) {
        _ctx._drowing->SetValue(false);
    }
    pressPoint.reset();
    // `lockCanvas` says that this car took the lock; without that test, any car would free a
    // canvas that another one is drawing on.
    if (lockCanvas && canvas && canvas->isLock) {
        canvas->isLock = false;
        lockCanvas = false;
        if (helperLine) {
            helperLine->SetEnabled(false);
        }
    }
    // A stroke that made no node is not over: the next press goes on with it.
    if (currentState == CarObjectStates::Draw && !nodes.empty()) {
        currentState = CarObjectStates::Ready;
    }
}

void CarObject::draw() {
    engine::Ray ray;
    if (!pointerRay(ray) || !canvas) {
        return;
    }
    if (nodes.empty()) {
        // A route starts on the car: under the finger, or where the press met the car.
        engine::RaycastHit hit;
        // With the pointer still on the car the route starts at the ground under it; otherwise the
        // point saved at the press is used.
        const std::optional<engine::Vector3> first = isRayHit(ray, hit) ? groundPointUnder(ray) : pressPoint;
        if (!first) {
            return;
        }
        // Only one car draws at a time.
        if (!lockCanvas) {
            if (canvas->isLock) {
                // Another car holds the canvas. `pressPoint` is kept, so this car tries again on
                // the next frame of the same press.
                return;
            }
            canvas->isLock = true;
            lockCanvas = true;
        }
        pressPoint.reset();
        addNode(*first);
    }
    // This also runs right after the first node. If the pointer is still at that node, the
    // distance is 0 and hitPointIsValid turns it down; if a quick finger is already further on, a
    // second node can follow in the same frame.
    const std::optional<engine::Vector3> point = groundPointUnder(ray);
    if (point && hitPointIsValid(*point)) {
        addNode(*point);
    }
}

std::optional<engine::Vector3> CarObject::groundPointUnder(const engine::Ray& ray) {
    engine::RaycastHit hit;
    if (!canvas || (obstacleSupport && !isRayHitInObstacleSupport(ray, hit, engine::Physics::kInfinity))) {
        return std::nullopt;
    }
    // This call fills `hit` anew, so the returned point is on the canvas even where the ray struck
    // the car first.
    if (!canvas->isRayHit(ray, hit)) {
        return std::nullopt;
    }
    return hit.point;
}

void CarObject::addNode(engine::Vector3 point) {
    std::shared_ptr<PathNode> node;
    if (showBrush) {
        engine::GameObject& marker = engine::Instantiate(*brush, point, transform().rotation());
        marker.SetActive(true);
        marker.SetName(std::to_string(nodes.size()));
        marker.transform().SetLocalScale(engine::Vector3(brushSize));
        node = std::make_shared<PathNode>(engine::Ref<engine::GameObject>(&marker));
        if (!nodes.empty()) {
            // The marker faces away from the node before it; the first marker keeps the car's own
            // rotation.
            marker.transform().SetRotation(LookRotation(node->Position() - nodes.back()->Position()));
        }
    } else {
        node = std::make_shared<PathNode>(point);
    }
    if (showLine && !nodes.empty()) {
        // This must come before the push_back below, while nodes.back() is still the previous
        // node.
        drawSkid(nodes.back(), node);
    }
    nodes.push_back(node);
    if (_ctx.nodes && _ctx.nodes->Value()) {
        // The shared list gets the same node object, not a copy of it.
        _ctx.nodes->Value()->push_back(node);
    }
    engine::Services::Current().haptics->Play(engine::HapticKind::LightImpact);
}

bool CarObject::hitPointIsValid(engine::Vector3 point) {
    if (nodes.empty()) {
        return true;
    }
    const engine::Vector3 last = nodes.back()->Position();
    const float distance = glm::distance(point, last);
    if (distance < brushExplanationDistance) {
        return false;  // too close; the stroke waits until the pointer has moved far enough
    }
    // The distance is at least `brushExplanationDistance` here, which Deserialize requires to be
    // above 0, so there is a direction to normalize.
    const engine::Vector3 direction = glm::normalize(point - last);
    const float step = brushExplanationDistance;
    bool valid = true;
    // Candidates at step, 2·step, ... from the last node, never beyond the pointer's point. Counting
    // the steps keeps rounding from adding or losing one.
    for (int k = 1;; ++k) {
        const engine::Vector3 candidate = last + direction * (step * static_cast<float>(k));
        // With a step of 0.5 and a pointer 1.2 away, the points at 0.5 and 1.0 are tested and the
        // one at 1.5 ends the loop.
        if (glm::distance(candidate, last) > distance) {
            break;
        }
        if (!candidatePointIsValid(candidate)) {
            valid = false;
            // With `showHelpeLines` on, the remaining candidates are tested as well, but the
            // answer stays false.
            if (!showHelpeLines) {
                break;
            }
        }
    }
    return valid;
}

bool CarObject::candidatePointIsValid(engine::Vector3 candidate) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !canvas) {
        return false;
    }
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 toCandidate = candidate - eye;
    const engine::Ray ray{eye, SafeNormalize(toCandidate)};
    engine::RaycastHit hit;
    // The ray may go twice as far as the candidate, so it does not stop short of the surface
    // there.
    if (obstacleSupport && !isRayHitInObstacleSupport(ray, hit, 2.0f * glm::length(toCandidate))) {
        return false;
    }
    return canvas->isRayHit(ray, hit);
}

void CarObject::drawSkid(const std::shared_ptr<PathNode>& start, const std::shared_ptr<PathNode>& end) {
    if (!start || !end) {
        return;
    }
    drawSkid(start->Position(), end->Position());
}

void CarObject::drawSkid(engine::Vector3 start, engine::Vector3 end) {
    const engine::Vector3 s = Raised(start, lineHeight);
    const engine::Vector3 n = Raised(end, lineHeight);
    const engine::Vector3 d = n - s;
    // Points to the left of the direction of travel.
    const engine::Vector3 side = SafeNormalize(engine::Vector3(-d.z, 0.0f, d.x));
    const float w = lineWidth * 0.5f;
    const engine::Vector3 a = s + side * w;
    const engine::Vector3 b = s - side * w;
    const engine::Vector3 cl = n + side * w;
    const engine::Vector3 cr = n - side * w;
    // A zero corner means there is no earlier piece to join. Otherwise the gap between the last
    // piece's end and this one's start is filled.
    if (!engine::IsZero(lastSkidPoint[0])) {
        drawSoftenSkid(SafeNormalize(d), {lastSkidPoint[0], lastSkidPoint[1], a, b});
    }
    // The end corners are kept as the near side of the next joint.
    lastSkidPoint = {cl, cr};
    // Both triangles wind the same way, so on level ground both normals point up and the ribbon is
    // lit evenly.
    lines.emplace_back(&CreateRibbonPiece("Line", {a, b, cl, cr}, {0, 2, 1, 2, 3, 1}));
}

void CarObject::drawSoftenSkid(engine::Vector3 direction, const std::array<engine::Vector3, 4>& vertices) {
    // Only the outer side of a bend has a wedge to close: there the new start corner lies ahead of
    // the previous end corner.
    std::vector<std::uint32_t> triangles;
    // The vertices are the previous left and right corners, then the new left and right ones. In a
    // right turn from +z to +x the new left corner lies ahead and the new right one behind, so
    // only the left wedge is filled. If neither test passes, a piece without triangles is still
    // added.
    if (glm::dot(direction, SafeNormalize(vertices[2] - vertices[0])) > 0.0f) {
        triangles.insert(triangles.end(), {0, 2, 1});
    }
    if (glm::dot(direction, SafeNormalize(vertices[3] - vertices[1])) > 0.0f) {
        triangles.insert(triangles.end(), {3, 1, 2});
    }
    lines.emplace_back(&CreateRibbonPiece("SoftenLine", {vertices.begin(), vertices.end()}, std::move(triangles)));
}

engine::GameObject& CarObject::CreateRibbonPiece(const char* name, std::vector<engine::Vector3> vertices,
                                                 std::vector<std::uint32_t> triangles) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    // The normals must be worked out before the next two lines move the vertices and triangles
    // away.
    std::vector<engine::Vector3> normals = RecalculateNormals(vertices, triangles);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetNormals(std::move(normals));
    // The piece gets no parent, so it stays on the ground while the car drives off; Clear destroys
    // it through `lines`.
    engine::GameObject& piece = gameObject().scene().CreateGameObject(name);
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    renderer.SetMaterial(material);
    renderer.SetMesh(std::move(mesh));
    return piece;
}

// Driving runs after every per-frame step, so it sees this frame's state change from the surface.
void CarObject::LateUpdate() {
    if (currentState == CarObjectStates::Moving) {
        // The target is picked first, so the car can start towards a new node in the same frame.
        Moving();
        move(targetPosition, targetHitDistance);
    }
    if (_ctx.speed) {
        _ctx.speed->SetValue(isMoving ? getSpeed() : 0.0f);
        if (_ctx.isfinished && _ctx.isfinished->Value()) {
            // The finish value overrides the one just set, whether or not the car is moving.
            _ctx.speed->SetValue(kFinishedSpeed);
        }
    }
}

void CarObject::Moving() {
    // While a target is still being approached, no new one is picked.
    if (isMoving || nodes.empty()) {
        return;
    }
    if (currentIndex == 0) {
        transform().SetPosition(Raised(nodes.front()->Position(), height));
        // `started` lets the notification and the change of collider size happen only once, at the
        // first departure.
        if (!started) {
            if (_ctx.startMoving) {
                _ctx.startMoving->Notify();
            }
            if (_collider) {
                _collider->SetSize(kDrivingColliderSize);
            }
            started = true;
        }
    }
    if (currentIndex < static_cast<int>(nodes.size())) {
        if (engine::IsZero(targetPosition)) {
            // The bend is measured at the node now being targeted, so this comes before the index
            // moves on.
            calculateBendAngle(currentIndex);
            targetPosition = Raised(nodes[static_cast<std::size_t>(currentIndex)]->Position(), height);
            ++currentIndex;
        }
        return;
    }
    // The route is used up: during play the car waits for more route, otherwise it stays put.
    if (_ctx.gameState && _ctx.gameState->Value() == Pellworth::GameState::PLAY) {
        // `currentIndex` is kept. After three nodes it is 3, so the first node of a new stroke,
        // also at index 3, is the next target.
        currentState = CarObjectStates::Start;
    }
}

void CarObject::move(engine::Vector3 target, float targetRadios) {
    if (engine::IsZero(target)) {
        return;
    }
    isMoving = true;
    const engine::Vector3 delta = target - transform().position();
    const float step = getSpeed();
    // At the first node the car already stands on its target, and a zero delta gives no direction
    // to turn to.
    if (!engine::IsZero(delta)) {
        transform().SetRotation(LerpRotation(transform().rotation(), LookRotation(delta), step * turnStrength));
    }
    transform().SetPosition(MoveTowards(transform().position(), target, step));
    // `delta` was measured before the step. With 0.3 to go, a radius of 0.2 and a step of 0.25,
    // the car ends up 0.05 away but counts as arrived only on the next frame.
    if (glm::length(delta) < targetRadios) {
        targetPosition = engine::Vector3(0.0f);
        isMoving = false;
    }
}

// Returns the distance for one step, not a speed per second. With the controller on, each call
// also changes `deltaSpeed`, so the number of calls in a frame matters.
float CarObject::getSpeed() {
    float base = speed;
    if (enableSpeedController) {
        // A bend under the threshold speeds the car up and a sharper one slows it down: with a
        // frame of 0.02 seconds, 3.00 becomes 3.02 or 2.98.
        deltaSpeed += bendAngle < steerAngleThreshold ? engine::Time::deltaTime() : -engine::Time::deltaTime();
        if (deltaSpeed < limitedSpeed) {
            deltaSpeed = limitedSpeed;
        }
        // The upper limit is applied last, so `speed` wins if `limitedSpeed` is set higher.
        if (deltaSpeed >= speed) {
            deltaSpeed = speed;
        }
        base = deltaSpeed;
    }
    return base * deltaTime;
}

void CarObject::calculateBendAngle(int index) {
    const auto at = static_cast<std::size_t>(index);
    // The last node has no stretch after it, so it counts as straight.
    if (at + 1 >= nodes.size()) {
        bendAngle = 0.0f;
        return;
    }
    const engine::Vector3 node = nodes[at]->Position();
    // The angle lies between the way to the node and the way on from it: from (0, 0, 0) over (0,
    // 0, 1) to (1, 0, 1) it is a right angle.
    bendAngle = engine::Angle(node - transform().position(), nodes[at + 1]->Position() - node);
}

}  // namespace Sketchway
