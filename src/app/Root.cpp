// SPDX-License-Identifier: MIT
#include "app/Root.hpp"

namespace Pellworth {

Root* Root::_instance = nullptr;

Root::Root(const ctx& context) : _ctx(context) { CreateRootEntity(); }

Root::~Root() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

std::shared_ptr<Root> Root::CreateRoot(const ctx& context) {
    if (_instance) {
        return nullptr;
    }
    auto root = std::make_shared<Root>(context);
    // Published only once the whole tree below it has been built.
    _instance = root.get();
    return root;
}

void Root::RecreatRootEntity() {
    // The old entity is disposed before its replacement is built, so the two never run side by
    // side.
    if (_rootEntity) {
        _rootEntity->Dispose();
    }
    CreateRootEntity();
}

void Root::CreateRootEntity() {
    RootEntity::ctx context = _ctx;
    // Called from a screen of the game that may outlive this root; it must not rebuild a root that
    // has ended. Never call it from inside the tree it rebuilds (a trigger, a subscription).
    context.rebuildGame = [this, alive = std::weak_ptr<bool>(_alive)] {
        if (alive.lock()) {
            RecreatRootEntity();
        }
    };
    _rootEntity = AddUnsafe(std::make_shared<RootEntity>(context));
}

void Root::OnDispose() {
    _alive.reset();
    if (_instance == this) {
        _instance = nullptr;
    }
}

}  // namespace Pellworth
