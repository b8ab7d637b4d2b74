// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/time/Task.hpp"
#include "framework/IDisposableAwaiter.hpp"
#include "framework/PendingOperations.hpp"

#include <memory>

namespace Tamber::Framework {

// An engine component whose pending operations are cancelled when it is destroyed, and which then
// lets go of everything it refers to, so that a destroyed component holds nothing alive.
class BaseComponent : public engine::Component {
public:
    std::shared_ptr<IDisposableAwaiter> KeepOperation(const std::shared_ptr<IAwaiter>& awaiter);
    std::shared_ptr<IDisposableAwaiter> KeepOperation(engine::Task task);

protected:
    void OnDestroy() override;

    // Each component empties its lists and maps and resets its references here (there is no
    // reflection to find them); called once when the component is destroyed.
    virtual void ReleaseFields() {}

private:
    std::shared_ptr<IDisposableAwaiter> Keep(const std::shared_ptr<IDisposableAwaiter>& awaiter);

    PendingOperations _operations;
};

}  // namespace Tamber::Framework
