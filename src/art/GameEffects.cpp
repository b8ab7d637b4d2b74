// SPDX-License-Identifier: MIT
#include "art/GameEffects.hpp"

#include "engine/render/ParticleEffects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Pellworth {

namespace {

using engine::Billboard;
using engine::ParticleEffects;
using engine::Vector3;
using engine::Vector4;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The salt separates the draws made for one particle, so angle, speed and height each use their
// own number within an effect. Two properties sharing a salt would vary together.
float Hash(std::uint32_t seed, std::uint32_t index, std::uint32_t salt) {
    return ParticleEffects::Hash(seed, index, salt);
}

// Keeps nothing between calls: every flame is worked out afresh from age and seed, then appended
// to `out`.
void Fire(Vector3 origin, float age, std::uint32_t seed, std::vector<Billboard>& out) {
    constexpr int kCount = 18;
    constexpr float kLife = 0.7f;
    for (int i = 0; i < kCount; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        // Each flame restarts every life; their phases are spread so the fire never pulses as one.
        const float phase = std::fmod(age / kLife + Hash(seed, n, 1), 1.0f);
        const float angle = Hash(seed, n, 2) * kTwoPi;
        const float spread = 0.25f * Hash(seed, n, 3);
        // The sideways offset shrinks as the flame climbs, which gives the fire its pointed top.
        // At phase 0.5 a flame is 0.9 above the origin with half its starting spread.
        const Vector3 position = origin + Vector3(std::cos(angle) * spread * (1.0f - phase), 0.2f + phase * 1.4f,
                                                  std::sin(angle) * spread * (1.0f - phase));
        const Vector4 hot(1.0f, 0.85f, 0.25f, 0.95f);
        const Vector4 cool(0.95f, 0.25f, 0.05f, 0.0f);
        // Alpha reaches zero as the phase nears 1, so the jump back to the base at a restart is
        // not seen.
        out.push_back({position, 0.55f * (1.0f - 0.6f * phase), glm::mix(hot, cool, phase), angle});
    }
}

void Confetti(Vector3 origin, float age, float duration, std::uint32_t seed, std::vector<Billboard>& out) {
    constexpr int kCount = 60;
    static const Vector4 colors[] = {{0.98f, 0.27f, 0.35f, 1.0f}, {0.18f, 0.67f, 0.98f, 1.0f},
                                     {1.0f, 0.82f, 0.1f, 1.0f},   {0.3f, 0.85f, 0.35f, 1.0f},
                                     {0.72f, 0.38f, 0.95f, 1.0f}, {1.0f, 0.55f, 0.15f, 1.0f}};
    // Full strength until the last half second, then a linear fade. With duration 2 and age 1.75
    // this gives 0.5, and past the end it stays at 0.
    const float fade = std::clamp((duration - age) / 0.5f, 0.0f, 1.0f);
    for (int i = 0; i < kCount; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float angle = Hash(seed, n, 1) * kTwoPi;
        const float speed = 3.0f + 4.0f * Hash(seed, n, 2);
        const float up = 7.0f + 5.0f * Hash(seed, n, 3);
        // Thrown up, slowed by the air, then drifting down while it flutters.
        const float t = std::min(age, 3.0f);
        // Distance covered by a unit speed that decays as exp(-2t). It levels off at 0.5, so a
        // piece never travels further sideways than half its speed, flutter aside; at t = 1 it is
        // about 0.43.
        const float drag = (1.0f - std::exp(-2.0f * t)) / 2.0f;
        Vector3 position = origin + Vector3(std::cos(angle) * speed * drag, up * drag - 1.2f * t * t * 0.5f,
                                            std::sin(angle) * speed * drag);
        // Uses age rather than the capped t, so pieces keep swaying after their flight stops at
        // three seconds.
        position.x += 0.25f * std::sin(age * 6.0f + angle * 3.0f);
        // Stops pieces just above the origin's height. With up = 7 and t = 3 the formula gives
        // about -1.9, which is lifted to 0.05.
        position.y = std::max(position.y, origin.y + 0.05f);
        // The 6 must match the length of `colors`; sixty pieces give ten of each colour.
        Vector4 color = colors[i % 6];
        color.a *= fade;
        out.push_back({position, 0.22f, color, age * (4.0f + 6.0f * Hash(seed, n, 4))});
    }
}

void Sparkle(Vector3 origin, float age, float duration, std::uint32_t seed, std::vector<Billboard>& out) {
    constexpr int kCount = 12;
    // The floor of 0.05 avoids dividing by zero when the duration is zero.
    const float t = std::clamp(age / std::max(duration, 0.05f), 0.0f, 1.0f);
    for (int i = 0; i < kCount; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float angle = Hash(seed, n, 1) * kTwoPi;
        const float reach = 0.3f + 1.0f * t * (0.5f + 0.5f * Hash(seed, n, 2));
        // Runs from 0 to 1, and the angle offsets it so the stars don't blink in step. Below it
        // scales the size between 0.6 and 1.
        const float twinkle = 0.5f + 0.5f * std::sin(age * 30.0f + angle * 5.0f);
        const Vector3 position =
            origin + Vector3(std::cos(angle) * reach, 0.6f + 1.2f * t * Hash(seed, n, 3), std::sin(angle) * reach);
        out.push_back({position, 0.28f * (1.0f - t) * (0.6f + 0.4f * twinkle),
                       Vector4(1.0f, 0.92f, 0.35f, 1.0f - t * t), angle + age * 3.0f});
    }
}

// A crash: bright sparks thrown out fast and falling within a moment, and dark smoke that swells
// and rises slowly after them.
void Burst(Vector3 origin, float age, float duration, std::uint32_t seed, std::vector<Billboard>& out) {
    constexpr int kSparks = 20;
    constexpr int kSmoke = 8;
    constexpr float kSparkLife = 0.45f;
    // A shorter duration is raised to the sparks' life, so smoke never ends before them and the
    // division below is never by zero.
    const float life = std::max(duration, kSparkLife);
    if (age < kSparkLife) {
        const float t = age / kSparkLife;
        for (int i = 0; i < kSparks; ++i) {
            const auto n = static_cast<std::uint32_t>(i);
            const float angle = Hash(seed, n, 1) * kTwoPi;
            const float speed = 5.0f + 5.0f * Hash(seed, n, 2);
            const float up = 3.0f + 4.0f * Hash(seed, n, 3);
            // Thrown hard and slowed by the air: the eased reach stops short instead of drifting.
            const float reach = speed * kSparkLife * (1.0f - (1.0f - t) * (1.0f - t));
            // Height follows age in seconds, not t: a spark with up = 3 is back at the origin's
            // height after a third of a second.
            const Vector3 position =
                origin + Vector3(std::cos(angle) * reach, up * age - 9.0f * age * age, std::sin(angle) * reach);
            out.push_back(
                {position, 0.22f * (1.0f - t), Vector4(1.0f, 0.9f - 0.4f * t, 0.4f - 0.3f * t, 1.0f - t * t), angle});
        }
    }
    // Smoke is timed over the whole life, unlike the sparks' own t above.
    const float t = std::clamp(age / life, 0.0f, 1.0f);
    for (int i = 0; i < kSmoke; ++i) {
        // Indices start after the sparks' 0 to 19, so smoke doesn't repeat their draws.
        const auto n = static_cast<std::uint32_t>(i + kSparks);
        const float angle = Hash(seed, n, 1) * kTwoPi;
        const float reach = (0.4f + 0.6f * Hash(seed, n, 2)) * (1.0f - (1.0f - t) * (1.0f - t));
        const float grey = 0.25f + 0.15f * Hash(seed, n, 3);
        const Vector3 position = origin + Vector3(std::cos(angle) * reach, 0.2f + 1.6f * t, std::sin(angle) * reach);
        out.push_back({position, 0.6f + 1.1f * t, Vector4(grey, grey, grey, 0.8f * (1.0f - t)), angle + t});
    }
}

}  // namespace

void GameEffects::Register() {
    // A fire burns on by itself: its flames restart on their own, so a looping one never jumps.
    ParticleEffects::Register("fire", {.emit = [](const ParticleEffects::Emission& e,
                                                  std::vector<Billboard>& out) { Fire(e.origin, e.age, e.seed, out); },
                                       .restartsWhenLooping = false});
    // Confetti fades over half a second, so a shorter duration would start it already faded: 0.2
    // would begin at 0.4 alpha.
    ParticleEffects::Register("confetti", {.emit = [](const ParticleEffects::Emission& e, std::vector<Billboard>& out) {
                                  Confetti(e.origin, e.age, std::max(e.duration, 0.5f), e.seed, out);
                              }});
    // The duration goes in unchanged because Burst applies its own minimum, as Sparkle does.
    ParticleEffects::Register("burst", {.emit = [](const ParticleEffects::Emission& e, std::vector<Billboard>& out) {
                                  Burst(e.origin, e.age, e.duration, e.seed, out);
                              }});
    ParticleEffects::Register("sparkle", {.emit = [](const ParticleEffects::Emission& e, std::vector<Billboard>& out) {
                                  Sparkle(e.origin, e.age, e.duration, e.seed, out);
                              }});
}

}  // namespace Pellworth
