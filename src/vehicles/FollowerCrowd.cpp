#include "vehicles/FollowerCrowd.hpp"

#include "vehicles/CloneCarView.hpp"

#include <algorithm>

namespace Pellworth {

FollowerCrowd::FollowerCrowd(const Ctx& context) : _ctx(context) {
    if (_ctx.crash) {
        _crash = _ctx.crash->Subscribe([this] { Crash(); });
    }
}

void FollowerCrowd::Join(CloneCarView& follower) { _followers.emplace_back(&follower); }

void FollowerCrowd::Crash() {
    // In the order the cars joined, as each car's own subscription was called before.
    std::erase_if(_followers, [](const engine::Ref<CloneCarView>& follower) { return !follower; });
    for (const engine::Ref<CloneCarView>& follower : _followers) {
        follower->CrashReaction();
    }
}

}  // namespace Pellworth
