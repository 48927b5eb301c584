#!/usr/bin/env bash
# The checks CI runs after the normal suite: every header compiled alone, the whole test suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, then every fuzz target for a bounded time.
# FUZZ_SECONDS (default 30) is the time per target; the targets run side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Each header compiles on its own (includes what it uses).
cmake --build --preset default --target glint_headers_alone -j "$jobs"

start=$SECONDS
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
# The design gate's rules were checked by the plain suite; under the sanitizers its search over
# all sixty levels would take most of CI's time, so the solver is searched over a few levels
# that reach every kind of move (taps, turns, drags, holds, pads, knobs) and of moving part.
ctest --preset sanitize -j "$jobs" -E '^DesignGate[.]'
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
levels=(7 8 9 17 20 45 56)
pids=()
for level in "${levels[@]}"; do
  build-sanitize/src/app/glint solve --scene "$level" --workers 2 --report "build-sanitize/solve-$level.json" \
    >"build-sanitize/solve-$level.log" 2>&1 &
  pids+=("$!")
done
failed=0
for i in "${!levels[@]}"; do
  wait "${pids[$i]}" || { failed=1; cat "build-sanitize/solve-${levels[$i]}.log"; }
done
[ "$failed" = 0 ] || { echo "the solver failed under the sanitizers"; exit 1; }
echo "sanitize suite: $((SECONDS - start)) s"

start=$SECONDS
# A fixed seed makes CI's hunt the same walk every time (a longer local run explores further).
FUZZ_SECONDS=${FUZZ_SECONDS:-30} FUZZ_SEED=${FUZZ_SEED:-1} scripts/run-fuzzers.sh
echo "fuzzing: $((SECONDS - start)) s"
