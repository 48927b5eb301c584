#!/usr/bin/env bash
# Every shipped level's solution replayed by the browser build (under node) and natively:
# the traces must hold the same events at the same frames.
set -euo pipefail
cd "$(dirname "$0")/.."
native=build/src/app/glint
web=build-web/node/glint.js
[ -x "$native" ] && [ -f "$web" ] || { echo "web-replay-check: needs $native (make build) and $web (make web)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0 n=0
for sol in assets/solutions/*.json; do
  level=$((10#$(basename "$sol" .json)))
  SDL_AUDIODRIVER=dummy "$native" --assets assets play --headless --scene "$level" --input "$sol" \
    --trace "$out/native.json" >/dev/null 2>&1 || true
  node --no-experimental-fetch "$web" --assets assets play --headless --scene "$level" --input "$sol" --trace "$out/web.json" >/dev/null 2>&1 || true
  n=$((n + 1))
  if ! python3 - "$out/native.json" "$out/web.json" "$level" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
ea, eb = a["events"], b["events"]
if ea != eb or a["prefs"] != b["prefs"] or a["scene"] != b["scene"]:
    for i, (x, y) in enumerate(zip(ea, eb)):
        if x != y:
            print(f"level {sys.argv[3]}: event {i} differs:\n  native {x}\n  web    {y}")
            break
    else:
        print(f"level {sys.argv[3]}: {len(ea)} native events, {len(eb)} web events; prefs or scene differ")
    sys.exit(1)
PY
  then fail=$((fail + 1)); fi
done
echo "web-replay-check: $((n - fail))/$n solutions give the same trace in the browser build"
[ $fail -eq 0 ]
