#pragma once
// The coroutine library under one name. Older standard libraries (the browser toolchain's)
// have only the experimental header; and without WebAssembly tail calls the compiler cannot
// hand over from one routine to another directly, so routines then hand back to a loop that
// resumes the waiting parent instead (GLINT_ROUTINE_HANDOVER is 0).
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace glint::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace glint::co
#else
#include <experimental/coroutine>
namespace glint::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace glint::co
#endif

#if defined(__EMSCRIPTEN__) && !defined(__wasm_tail_call__)
#define GLINT_ROUTINE_HANDOVER 0
#else
#define GLINT_ROUTINE_HANDOVER 1
#endif
