// SPDX-License-Identifier: MIT
#pragma once

namespace Pellworth::test {

// A rectangle the layout trace reports, in canvas points from the top left.
struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// Whether two boxes share any area (touching edges do not count).
inline bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace Pellworth::test
