// SPDX-License-Identifier: MIT
#include "vehicles/CloneCarView.hpp"

#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"
#include "vehicles/ChosenCar.hpp"
#include "vehicles/Motion.hpp"

#include <utility>

namespace Pellworth {

namespace {
engine::Vector3 Raised(engine::Vector3 position, float height) {
    return position + engine::Vector3(0.0f, height, 0.0f);
}
}  // namespace

void CloneCarView::Deserialize(engine::SettingsReader& settings) {
    settings.Read("height", height);
    settings.Read("turnStrength", turnStrength);
    settings.Read("targetHitDistance", targetHitDistance);
    settings.Read("crashedSpeed", crashedSpeed);
    ReadEffect(settings, "fireEffect", fireEffect);
    ReadEffect(settings, "spawnEffect", spawnEffect);
    settings.Read("husk", husk);
    settings.ReadColor("huskColor", huskColor);
    settings.ReadColor("huskEmissive", huskEmissive);
    settings.Read("finishBody", finishBody);
}

// An empty name leaves the effect as it was, so the car plays nothing for it, while a name that
// matches no effect is reported as a settings failure.
void CloneCarView::ReadEffect(engine::SettingsReader& settings, std::string_view key, const std::string*& effect) {
    std::string name;
    settings.Read(key, name);
    if (name.empty()) {
        return;
    }
    effect = engine::ParticleSystem::EffectNamed(name);
    if (!effect) {
        settings.Fail(key, "the effect of one of the car's particle systems, such as \"fire\" or \"puff\"");
    }
}

// Effects are matched by address, not by text, so the pointer must be the one EffectNamed
// returned. Only the first matching particle system plays.
void CloneCarView::PlayEffect(const std::string* effect) {
    if (!effect) {
        return;
    }
    for (const auto& component : gameObject().components()) {
        if (auto* particles = dynamic_cast<engine::ParticleSystem*>(component.get());
            particles && &particles->effect() == effect) {
            particles->Play();
            return;
        }
    }
}

void CloneCarView::SetMain(const Ctx& context) {
    _ctx = context;
    if (transform().childCount() > 0) {
        skin = &transform().GetChild(0).gameObject();
    }
    const auto dress = [this](const GarageItem& item) {
        for (const engine::Ref<engine::GameObject>& body : {skin, finishBody}) {
            if (body) {
                ChosenCar::Dress(*body, item, false);
            }
        }
    };
    ChosenCar& chosen = ChosenCar::Of(gameObject().scene());
    dress(chosen.item());
    _chosenCar = chosen.Subscribe(dress);
    if (!_ctx.Athome && skin) {
        if (auto* animator = skin->GetComponent<engine::Animator>()) {
            animator->SetBool(kBounceParameter, true);
            // A car a gate adds grows in where it joins, in the frame the gate sounds.
            animator->SetTrigger(kAppearTrigger);
        }
    }
    alive = true;
    FollowerCrowd::TransformProperty* lastToJoin = _ctx.Crowd ? _ctx.Crowd->previousCar() : nullptr;
    prevCar = lastToJoin ? lastToJoin->Value() : engine::Ref<engine::Transform>();
    canMove = !_ctx.Athome;
    if (!_ctx.Athome) {
        JoinRoute();
    }
    if (lastToJoin) {
        lastToJoin->SetValue(engine::Ref<engine::Transform>(&transform()));
    }
    if (!_ctx.Athome) {
        PlayEffect(spawnEffect);
    }
}

const Sketchway::NodeList* CloneCarView::RouteNodes() const { return _ctx.Crowd ? _ctx.Crowd->route() : nullptr; }

void CloneCarView::JoinRoute() {
    const Sketchway::NodeList* nodes = RouteNodes();
    // Without a route yet the car stays where it was made and drives to the first node once there is one.
    if (!nodes || nodes->empty()) {
        return;
    }
    // On the road the convoy has driven, never beside it: a gate the route never touched must not
    // count a car that was put across it.
    const RouteTrack::Placement place = _ctx.Crowd->PlaceBehind(prevCar.get(), kSpawnDistance);
    engine::Transform& own = transform();
    own.SetPosition(Raised(place.point, height));
    if (!engine::IsZero(place.direction)) {
        own.SetRotation(Sketchway::LookRotation(place.direction));
    }
    currentIndex = place.nextNode;
    _ctx.Crowd->Placed(own, place.arc);
}

void CloneCarView::ReadyToGo() { StartCoroutine(ReadyToGoRoutine()); }

engine::Task CloneCarView::ReadyToGoRoutine() {
    const Sketchway::NodeList* nodes = RouteNodes();
    if (nodes && !nodes->empty()) {
        float time = kSlideSeconds;
        // Copied before the first wait, so the slide doesn't depend on the node list staying
        // unchanged between frames.
        const engine::Vector3 startNode = nodes->front()->Position();
        // At 8 units a second for a quarter of a second the slide covers about 2 units, so a car
        // further away is still short of the node when it ends. Moving then sets it on the node.
        while (alive && time > 0.0f) {
            const float frame = engine::Time::deltaTime();
            time -= frame;
            engine::Transform& own = transform();
            own.SetPosition(Sketchway::MoveTowards(own.position(), startNode, kSlideSpeed * frame));
            // Using the car's own height keeps the turn level, and the zero check avoids asking
            // for a rotation without a direction.
            const engine::Vector3 level(startNode.x, own.position().y, startNode.z);
            if (!engine::IsZero(level - own.position())) {
                own.SetRotation(Sketchway::LookRotation(level - own.position()));
            }
            co_await engine::NextFrame();
        }
    }
    canMove = true;
}

void CloneCarView::LateUpdate() {
    if (!canMove) {
        return;
    }
    // The target is chosen first, so a car that arrived in the last frame can already drive
    // towards its next node in this one.
    Moving();
    Move(targetPosition, targetHitDistance);
}

void CloneCarView::Moving() {
    const Sketchway::NodeList* nodes = RouteNodes();
    if (isMoving || !nodes || nodes->empty()) {
        return;
    }
    // A car out of the home starts on the first node; one a gate put behind it drives there.
    if (currentIndex == 0 && _ctx.Athome) {
        transform().SetPosition(Raised(nodes->front()->Position(), height));
    }
    // At the end of the route the car waits there for more.
    if (currentIndex < static_cast<int>(nodes->size()) && engine::IsZero(targetPosition)) {
        targetPosition = Raised((*nodes)[static_cast<std::size_t>(currentIndex)]->Position(), height);
        ++currentIndex;
    }
}

void CloneCarView::Move(engine::Vector3 target, float targetRadios) {
    if (engine::IsZero(target)) {
        return;
    }
    isMoving = true;
    engine::Transform& own = transform();
    // Read once: nothing in this step moves the car before it is placed at the end.
    const engine::Vector3 here = own.position();
    const engine::Vector3 delta = target - here;
    // The pace is used directly as the distance for this frame. With 0.1 it becomes 0.12 at a gap
    // of 4, stays 0.1 at 3.2 and drops to 0.03 at 2.5; the two limits don't overlap, so at most
    // one factor applies.
    const float base = crashed ? crashedSpeed : (_ctx.Crowd ? _ctx.Crowd->speed() : 0.0f);
    float step = base;
    // Without a car ahead (it burnt away) there is no distance to keep.
    if (const engine::Transform* ahead = prevCar.get()) {
        const float gap = glm::distance(here, ahead->position());
        if (gap > kFarGap) {
            step = base * kFarFactor;
        }
        if (gap < kNearGap) {
            step *= kNearFactor;
        }
    }
    if (!engine::IsZero(delta)) {
        // On most frames of a straight the car already faces where it drives: the turn is left
        // out, not worked out again to the same rotation.
        const engine::Quaternion rotation = own.rotation();
        // The dot product is the length of delta times the cosine of the angle, so scaling the
        // limit by that length avoids normalizing delta.
        if (glm::dot(rotation * engine::kForward, delta) < kFacing * glm::length(delta)) {
            // The blend grows with the step, so a slowed car also turns more slowly and a stopped
            // one doesn't turn.
            own.SetRotation(Sketchway::LerpRotation(rotation, Sketchway::LookRotation(delta), step * turnStrength));
        }
    }
    own.SetPosition(Sketchway::MoveTowards(here, target, step));
    // The distance was measured before the step. A car 0.05 away fails a 0.001 limit even if this
    // step covers the rest, and it passes one frame later. Both fields must be reset, as Moving
    // checks both.
    if (glm::length(delta) < targetRadios) {
        targetPosition = engine::Vector3(0.0f);
        isMoving = false;
    }
}

void CloneCarView::CrashReaction() { StartCoroutine(CrashRoutine()); }

// For one second the car keeps rolling at crashedSpeed while it is turned 20 to 55 degrees a
// second to either side; a rate of 40 adds about 40 degrees in total. Move reads the same fields,
// so the final zero is what stops the car.
engine::Task CloneCarView::CrashRoutine() {
    crashed = true;
    countDown = 1.0f;
    const float rate =
        engine::Random::Range(0, 2) == 1 ? engine::Random::Range(20.0f, 55.0f) : engine::Random::Range(-55.0f, -20.0f);
    while (countDown > 0.0f) {
        const float frame = engine::Time::deltaTime();
        engine::Transform& own = transform();
        // Multiplying on the right turns the car about its own up axis, not the world's.
        own.SetRotation(own.rotation() * glm::angleAxis(glm::radians(rate * frame), engine::kUp));
        countDown -= frame;
        co_await engine::NextFrame();
    }
    crashedSpeed = 0.0f;
}

void CloneCarView::Finish() {
    // A template may let the body itself hop into the finish instead of a stand-in.
    if (skin && skin != finishBody) {
        skin->SetActive(false);
    }
    BounceIn(finishBody);
    PlayEffect(spawnEffect);
}

void CloneCarView::BounceIn(const engine::Ref<engine::GameObject>& body) {
    // A stand-in for the hidden body hops once into the finish as it disappears.
    if (body) {
        body->SetActive(true);
        if (auto* animator = body->GetComponent<engine::Animator>()) {
            animator->SetTrigger(kArriveTrigger);
        }
    }
}

void CloneCarView::Delete() { StartCoroutine(DeleteRoutine()); }

// The collider is switched off before the wait, so the burning car no longer blocks or touches
// anything while its flames play.
engine::Task CloneCarView::DeleteRoutine() {
    PlayEffect(fireEffect);
    ShowHusk();
    if (auto* collider = GetComponent<engine::BoxCollider>()) {
        collider->SetEnabled(false);
    }
    co_await engine::Delay(kDeleteMilliseconds);
    // The pointer is cleared before Dispose because the owner destroys this car's object in turn;
    // no member is touched afterwards. A null owner means it went away first.
    if (engine::IDisposable* owner = std::exchange(_ctx.Owner, nullptr)) {
        owner->Dispose();
    }
}

// If the husk is the body itself, it is repainted and stays visible; otherwise the body is hidden
// and the separate husk shown. Without a husk the body just disappears.
void CloneCarView::ShowHusk() {
    // The body gives way to a glowing husk that flares and shrinks away under the flames.
    if (husk && husk == skin) {
        if (auto* body = husk->GetComponent<engine::MeshRenderer>()) {
            engine::Material paint = body->material();
            paint.color = huskColor;
            paint.emissive = engine::Vector3(huskEmissive);
            body->SetMaterial(paint);
        }
    } else if (skin) {
        skin->SetActive(false);
    }
    if (husk) {
        husk->SetActive(true);
        if (auto* animator = husk->GetComponent<engine::Animator>()) {
            animator->SetTrigger(kBurnTrigger);
        }
    }
}

// Ends a slide still running in ReadyToGoRoutine; only SetMain sets the flag again.
void CloneCarView::OnDisable() { alive = false; }

}  // namespace Pellworth
