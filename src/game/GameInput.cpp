#include "game/GameInput.hpp"

// Waiting for the engine's input layer; the real version is kept aside while it is written.
namespace Pellworth {

GameInput::GameInput(const ctx& context) : _ctx(context) {}

void GameInput::Click(bool /*state*/) {}

}  // namespace Pellworth
