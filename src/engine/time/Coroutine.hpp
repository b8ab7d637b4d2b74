// SPDX-License-Identifier: MIT
#pragma once

// The coroutine library under one set of names: the standard one, or the experimental one of a C++
// library that came before it (the browser build's). The compiler finds either by itself.
#if __has_include(<coroutine>)
#include <coroutine>
#define ENGINE_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define ENGINE_COROUTINE_NAMESPACE std::experimental
#endif

namespace engine {

template <class Promise = void>
using CoroutineHandle = ENGINE_COROUTINE_NAMESPACE::coroutine_handle<Promise>;
using SuspendNever = ENGINE_COROUTINE_NAMESPACE::suspend_never;

inline CoroutineHandle<> NoopCoroutine() noexcept { return ENGINE_COROUTINE_NAMESPACE::noop_coroutine(); }

}  // namespace engine

#undef ENGINE_COROUTINE_NAMESPACE
