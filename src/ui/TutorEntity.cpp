#include "ui/TutorEntity.hpp"

namespace Pellworth {

TutorEntity::TutorEntity(const Ctx& context) {
    // The heads-up display has already counted this run's first level start.
    if (context.LevelCounter->Value() <= 1 && context.View) {
        context.View->SetMain(TutorView::ctx{context.onClick});
    }
}

}  // namespace Pellworth
