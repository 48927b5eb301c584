#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each one for FUZZ_SECONDS, all at once.
# Seeds come from tests/fuzz/<target>/ (never written to); what a run learns goes to
# build-fuzz/corpus/<target>/ and any crashing input to build-fuzz/artifacts/<target>/.
# Usage: scripts/run-fuzzers.sh [target...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-20}
all_targets=(project_file scene template input_script preferences play)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

scripts/install-fuzz-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

out=build-fuzz
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Scratch files of the targets go to one folder removed afterwards; memory-backed when it can
# be, since the preferences target syncs every write.
base=${TMPDIR:-}
[ -z "$base" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
TMPDIR=$(mktemp -d "${base:-/tmp}/glint-fuzz-run.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  dict=()
  case $t in scene|template|project_file|play) dict=(-dict=tests/fuzz/level_data.dict) ;; esac
  "$out/fuzz/fuzz_$t" "$out/corpus/$t" "tests/fuzz/$t" \
    -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -max_len=8192 ${FUZZ_SEED:+-seed=$FUZZ_SEED} \
    "${dict[@]}" -artifact_prefix="$out/artifacts/$t/" -print_final_stats=1 >"$out/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz-$t.log" | grep -o '[0-9]*$' || echo '?') runs in ${FUZZ_SECONDS}s)"
  else
    failed+=("$t")
    echo "fuzz $t: FAILED; log $out/fuzz-$t.log, input in $out/artifacts/$t/"
    grep -E -A25 'ERROR: |runtime error|==ERROR|deadly signal|timeout' "$out/fuzz-$t.log" | head -60 || tail -40 "$out/fuzz-$t.log"
  fi
done
[ ${#failed[@]} -eq 0 ]
