#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

class CloneCarView;

// The followers of one level, told together when the leader crashes: one subscription for the
// whole convoy instead of one per car, which with thousands of cars weighed more than a car's
// own behaviour. Cars that are burning away still hear it; cars that are gone are skipped.
class FollowerCrowd final {
public:
    explicit FollowerCrowd(const std::shared_ptr<Tamber::Reactive::ReactiveTrigger>& crash);
    FollowerCrowd(const FollowerCrowd&) = delete;
    FollowerCrowd& operator=(const FollowerCrowd&) = delete;

    void Join(CloneCarView& follower);

private:
    void Crash();

    std::vector<engine::Ref<CloneCarView>> _followers;
    engine::Subscription _crash;
};

}  // namespace Pellworth
