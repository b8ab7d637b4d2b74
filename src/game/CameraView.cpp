#include "game/CameraView.hpp"

namespace Pellworth {

void CameraView::SetMain(const ctx& context) { _ctx = context; }

}  // namespace Pellworth
