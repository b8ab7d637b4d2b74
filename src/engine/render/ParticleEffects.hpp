// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/RenderList.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The billboards of a particle effect at an age, made up from the age and a seed alone so that a
// burst needs no state. "puff" (swells and fades) is built in and stands for any name that is
// none; the game registers its own effects at start-up, before any content is read.
class ParticleEffects final {
public:
    // What an effect is drawn from in a frame.
    struct Emission {
        Vector3 origin;
        float age = 0.0f;       // seconds since it started, never negative
        float duration = 0.0f;  // seconds it was told to last
        std::uint32_t seed = 0;
    };
    using Emitter = std::function<void(const Emission&, std::vector<Billboard>&)>;
    struct Effect {
        Emitter emit;
        // A looping effect starts over every duration, unless it runs on by itself (a fire).
        bool restartsWhenLooping = true;
    };

    // Makes the effect nameable as `name`, in place of any effect of that name.
    static void Register(std::string name, Effect effect);
    // The fixed name of an effect, or null for a name that is none; its address is the effect's.
    static const std::string* Named(std::string_view name);
    // Every name, quoted and comma separated, for messages.
    static std::string NameList();

    static void Emit(std::string_view effect, Vector3 origin, float age, float duration, bool loop, std::uint32_t seed,
                     std::vector<Billboard>& out);

    // A repeatable value in [0, 1) per particle and purpose, the same on every platform.
    static float Hash(std::uint32_t seed, std::uint32_t index, std::uint32_t salt);
};

}  // namespace engine
