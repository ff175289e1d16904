#pragma once
// The coroutine library: the standard header where the compiler's library has it, otherwise the
// older experimental one (the browser build's library predates the standard header). Routines
// spell the names as std::coroutine_handle and std::suspend_always either way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
