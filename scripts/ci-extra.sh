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
ctest --preset sanitize -j "$jobs"
echo "sanitize suite: $((SECONDS - start)) s"

start=$SECONDS
# A fixed seed makes CI's hunt the same walk every time (a longer local run explores further).
FUZZ_SECONDS=${FUZZ_SECONDS:-30} FUZZ_SEED=${FUZZ_SEED:-1} scripts/run-fuzzers.sh
echo "fuzzing: $((SECONDS - start)) s"
