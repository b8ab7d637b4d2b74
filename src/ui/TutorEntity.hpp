#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "ui/TutorView.hpp"

#include <memory>

namespace Pellworth {

// Decides once, when the user interface is built, whether a first-time player sees the hint.
class TutorEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct Ctx {
        engine::Ref<TutorView> View;
        std::shared_ptr<engine::ReactiveProperty<int>> LevelCounter;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> onClick;
    };

    explicit TutorEntity(const Ctx& context);
};

}  // namespace Pellworth
