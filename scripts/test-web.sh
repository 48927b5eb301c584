#!/usr/bin/env bash
# `make web-test`: the browser tests (tests/web) against build-web/site, with the native
# headless screenshot of level 1 to compare with, then the replay check under node.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts)
fi
native=build/src/app/glint
[ -x "$native" ] || cmake --build --preset default -j "${JOBS:-4}" --target glint
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The page is compared at frame 20 after level 1 loads, with the same frame natively.
SDL_AUDIODRIVER=dummy "$native" --assets assets play --headless --scene 1 --frames 20 \
  --screenshot "$out/native-level1.png" --screenshot-frame 20 --no-analytics >/dev/null
node tests/web/run.mjs --site build-web/site --native-shot "$out/native-level1.png"
scripts/web-replay-check.sh
# The same load, drag, win and reload in Firefox ESR and WebKitGTK, in windows under Xvfb.
scripts/install-deps.sh --web-engines
xvfb-run -a -s "-screen 0 1280x1024x24" node tests/web/engines.mjs --site build-web/site
echo "web-test: $(( $(date +%s) - start )) s"
