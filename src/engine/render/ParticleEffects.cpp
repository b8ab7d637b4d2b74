// SPDX-License-Identifier: MIT
#include "engine/render/ParticleEffects.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// Makes the billboards of a named effect for one frame, working them out afresh from age, duration
// and seed. The effects sit in one mutex-guarded map that registration, lookup and emission share.
// Emit picks an effect from it, wraps the age if it loops, and lets the effect append to the
// caller's list. Puff draws its variation from Hash, so the same inputs give the same particles.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

void Puff(const ParticleEffects::Emission& emission, std::vector<Billboard>& out) {
    const auto [origin, age, duration, seed] = emission;
    constexpr int kCount = 10;
    // The floor of 0.05 keeps a zero duration from dividing by zero.
    const float t = std::clamp(age / std::max(duration, 0.05f), 0.0f, 1.0f);
    for (int i = 0; i < kCount; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float angle = ParticleEffects::Hash(seed, n, 1) * kTwoPi;
        // Spreads fast, then slows: at t = 0.5 the last factor is already 0.75.
        const float reach = (0.6f + 0.6f * ParticleEffects::Hash(seed, n, 2)) * (1.0f - (1.0f - t) * (1.0f - t));
        const Vector3 position = origin + Vector3(std::cos(angle) * reach, 0.3f + 0.5f * t, std::sin(angle) * reach);
        out.push_back({position, 0.5f + 0.8f * t, Vector4(0.96f, 0.96f, 0.94f, 0.85f * (1.0f - t)), angle});
    }
}

// The effects by name, guarded so that any thread may look one up or register one.
struct Registry {
    std::mutex mutex;
    std::map<std::string, ParticleEffects::Effect, std::less<>> effects{{"puff", {&Puff, true}}};
};

Registry& Effects() {
    static Registry registry;
    return registry;
}

}  // namespace

float ParticleEffects::Hash(std::uint32_t seed, std::uint32_t index, std::uint32_t salt) {
    std::uint32_t x = seed * 747796405u + index * 2891336453u + salt * 277803737u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // The top 24 bits fit a float exactly, so the largest result is just below 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffects::Register(std::string name, Effect effect) {
    Registry& registry = Effects();
    const std::lock_guard lock(registry.mutex);
    // Replacing an effect keeps the map's existing key, so a pointer that Named gave out earlier
    // stays good.
    registry.effects.insert_or_assign(std::move(name), std::move(effect));
}

const std::string* ParticleEffects::Named(std::string_view name) {
    Registry& registry = Effects();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.effects.find(name);
    // The pointer outlives the lock because map nodes do not move and no entry is ever erased.
    return found == registry.effects.end() ? nullptr : &found->first;
}

std::string ParticleEffects::NameList() {
    Registry& registry = Effects();
    const std::lock_guard lock(registry.mutex);
    std::string list;
    for (const auto& [name, effect] : registry.effects) {
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    }
    return list;
}

void ParticleEffects::Emit(std::string_view effect, Vector3 origin, float age, float duration, bool loop,
                           std::uint32_t seed, std::vector<Billboard>& out) {
    if (age < 0.0f) {
        return;
    }
    Effect chosen;
    {
        Registry& registry = Effects();
        const std::lock_guard lock(registry.mutex);
        auto found = registry.effects.find(effect);
        if (found == registry.effects.end()) {
            // This lookup cannot miss: "puff" is there from construction and is only ever
            // replaced.
            found = registry.effects.find(std::string_view("puff"));
        }
        // Copied so that the emitter runs outside the lock and may itself use the registry.
        chosen = found->second;
    }
    if (loop && duration > 0.0f && chosen.restartsWhenLooping) {
        // An age of 2.5 with a duration of 1 becomes 0.5.
        age = std::fmod(age, duration);
    }
    chosen.emit({.origin = origin, .age = age, .duration = duration, .seed = seed}, out);
}

}  // namespace engine
