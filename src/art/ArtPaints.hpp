// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/MeshBuilder.hpp"

// The paints the game's shapes share. Alpha 1 takes the material's colour (shaded by the rgb),
// alpha 0 keeps its own.
namespace Pellworth::ArtPaints {

inline constexpr engine::Vector4 kTinted = engine::MeshBuilder::kTinted;
inline constexpr engine::Vector4 kTyre{0.13f, 0.13f, 0.15f, 0.0f};
inline constexpr engine::Vector4 kRim{0.75f, 0.76f, 0.8f, 0.0f};
inline constexpr engine::Vector4 kGlass{0.33f, 0.48f, 0.6f, 0.0f};
inline constexpr engine::Vector4 kHeadlight{1.0f, 0.96f, 0.78f, 0.0f};
inline constexpr engine::Vector4 kTaillight{0.85f, 0.12f, 0.1f, 0.0f};
inline constexpr engine::Vector4 kBumper{0.22f, 0.22f, 0.25f, 0.0f};
inline constexpr engine::Vector4 kWhite{0.97f, 0.97f, 0.97f, 0.0f};
inline constexpr engine::Vector4 kBlack{0.1f, 0.1f, 0.12f, 0.0f};
inline constexpr engine::Vector4 kCutWood{0.86f, 0.7f, 0.47f, 0.0f};
inline constexpr engine::Vector4 kDarker{0.72f, 0.72f, 0.72f, 1.0f};
inline constexpr engine::Vector4 kPost{0.92f, 0.92f, 0.9f, 0.0f};
inline constexpr engine::Vector4 kTrunk{0.5f, 0.34f, 0.22f, 0.0f};

}  // namespace Pellworth::ArtPaints
