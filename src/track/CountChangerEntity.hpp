// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/GameObject.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/IContent.hpp"
#include "model/LevelContainer.hpp"
#include "track/CountChangerPm.hpp"
#include "track/CountChangerView.hpp"

#include <memory>

namespace Pellworth {

// One count gate of the level: builds the gate where its record puts it and owns it for the level.
class CountChangerEntity final : public Tamber::Framework::BaseDisposable {
public:
    // Gates stand on the track whatever height the level gives them.
    static constexpr float kHeight = -0.38f;

    struct Ctx {
        IContent::TemplatePtr View;
        std::shared_ptr<const CountChangerObj> Changer;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<std::shared_ptr<const CountChangerObj>>> ManipulateCarsCount;
    };

    explicit CountChangerEntity(const Ctx& context);

protected:
    void OnDispose() override;

private:
    Ctx _ctx;
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> _enter;
    std::shared_ptr<CountChangerPm> _pm;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<CountChangerView> _view;
};

}  // namespace Pellworth
