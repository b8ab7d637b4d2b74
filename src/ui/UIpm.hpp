// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveEvent.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/IContent.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// Shows floating labels on request at the screen point of a place in the level, and clears them
// all when the level is torn down.
class UIpm final : public Tamber::Framework::BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> Destroy;
        engine::Ref<engine::Transform> Canvas;
        IContent::TemplatePtr View;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveEvent<CnavasTextObject>> ShowCanvasText;
    };

    explicit UIpm(const Ctx& context);

    // The labels made since the last teardown, for tests.
    const std::vector<engine::Ref<engine::GameObject>>& labels() const noexcept { return obs; }

private:
    void ClearCanvas();
    void CreateCanvasText(const CnavasTextObject& obj);

    Ctx _ctx;
    std::vector<engine::Ref<engine::GameObject>> obs;
};

}  // namespace Pellworth
