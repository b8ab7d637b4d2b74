// SPDX-License-Identifier: MIT
#pragma once

namespace Pellworth {

// Makes the game's shapes and particle effects nameable in templates and scenes. Every program
// that reads content calls it first (RegisterGameComponents does); calls after the first do nothing.
void RegisterGameArt();

}  // namespace Pellworth
