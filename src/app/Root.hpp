// SPDX-License-Identifier: MIT
#pragma once

#include "app/RootEntity.hpp"
#include "framework/BaseDisposable.hpp"

#include <memory>

namespace Pellworth {

// The single root of the game's ownership tree; disposing it ends the game cleanly.
class Root final : public Tamber::Framework::BaseDisposable {
public:
    using ctx = RootEntity::ctx;

    explicit Root(const ctx& context);
    ~Root() override;

    static bool RootExists() noexcept { return _instance != nullptr; }
    // Builds the root and everything below it; null (and nothing built) while a root exists.
    static std::shared_ptr<Root> CreateRoot(const ctx& context);

    // Rebuilds the whole game below the root from scratch.
    void RecreatRootEntity();

    const std::shared_ptr<RootEntity>& rootEntity() const noexcept { return _rootEntity; }

protected:
    void OnDispose() override;

private:
    void CreateRootEntity();

    ctx _ctx;
    std::shared_ptr<RootEntity> _rootEntity;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // guards the rebuild handed down

    static Root* _instance;
};

}  // namespace Pellworth
