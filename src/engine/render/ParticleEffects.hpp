#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/RenderList.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The billboards of a particle effect at an age, made up from the age and a seed alone so that
// a burst needs no state: "fire" flickers up, "confetti" bursts and flutters down, "puff" swells
// and fades, "sparkle" twinkles outward, "burst" throws sparks and smoke off a crash.
class ParticleEffects final {
public:
    static void Emit(std::string_view effect, Vector3 origin, float age, float duration, bool loop, std::uint32_t seed,
                     std::vector<Billboard>& out);
};

}  // namespace engine
