/*
 * Keeps at most one published Root and the RootEntity below it: CreateRoot returns null while one
 * is published, and disposal or destruction clears the pointer so that another can follow.
 */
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

void Root::CreateRootEntity() { _rootEntity = AddUnsafe(std::make_shared<RootEntity>(RootEntity::ctx(_ctx))); }

void Root::OnDispose() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

}  // namespace Pellworth
