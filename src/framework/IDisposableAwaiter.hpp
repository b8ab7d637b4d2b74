// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"
#include "framework/IAwaiter.hpp"

namespace Tamber::Framework {

// An awaiter its owner can cancel: disposing it drops the pending continuation, so the code that
// waits on it never resumes.
class IDisposableAwaiter : public IAwaiter, public engine::IDisposable {};

}  // namespace Tamber::Framework
