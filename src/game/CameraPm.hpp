// SPDX-License-Identifier: MIT
#pragma once

#include "framework/BaseDisposable.hpp"

namespace Pellworth {

// The level camera's presenter; the camera has no behaviour of its own yet.
class CameraPm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {};

    explicit CameraPm(const ctx& context) : _ctx(context) {}

private:
    ctx _ctx;
};

}  // namespace Pellworth
