#pragma once
// The one place that picks the coroutine header: the standard one where it exists, the
// experimental one of older libc++ (the web build) otherwise.

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#else
#error "no coroutine support"
#endif
