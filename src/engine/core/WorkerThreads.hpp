// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// Whether this build may start threads of its own. A browser build without shared memory has no
// threads at all (starting one throws), so the few workers of the engine do their work on the
// caller's thread there instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreadsAvailable = false;
#else
inline constexpr bool kWorkerThreadsAvailable = true;
#endif

// How a worker does its work: on a thread of its own, or at the call on the caller's thread.
enum class WorkerMode { Thread, Inline };

inline constexpr WorkerMode kDefaultWorkerMode = kWorkerThreadsAvailable ? WorkerMode::Thread : WorkerMode::Inline;

}  // namespace engine
