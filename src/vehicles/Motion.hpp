// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace Sketchway {

// The few steering helpers the cars share.

// Moves from `current` straight towards `target` by at most `maxDistance`, landing on the target
// when it is nearer.
engine::Vector3 MoveTowards(engine::Vector3 current, engine::Vector3 target, float maxDistance);

// The rotation whose forward (+z) looks along `direction` with `up` as up; identity for no direction.
engine::Quaternion LookRotation(engine::Vector3 direction, engine::Vector3 up = engine::kUp);

// Linear interpolation of rotations by `t` clamped to 0..1 along the shorter way, normalised.
engine::Quaternion LerpRotation(engine::Quaternion from, engine::Quaternion to, float t);

// The unit vector along `v`, or the zero vector when `v` is too short to have a direction.
engine::Vector3 SafeNormalize(engine::Vector3 v);

}  // namespace Sketchway
