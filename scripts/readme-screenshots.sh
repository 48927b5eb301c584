#!/usr/bin/env bash
# Regenerates the README's screenshots headless: aiming with the preview, a colour puzzle in
# flight, the level select, a win's summary, and (with a browser build in build-web/site) the
# phone page. Needs a built glint and ImageMagick; the phone page needs chromium and node.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
glint="${GLINT:-$root/build/src/app/glint}"
[ -x "$glint" ] || { echo "no glint at $glint: build first (make test)" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
shot() {  # NAME SCENE FRAME [glint play options...]
    local name=$1 scene=$2 frame=$3
    shift 3
    "$glint" --assets "$root/assets" play --headless --scene "$scene" --frames $((frame + 1)) \
        --screenshot "$tmp/$name.png" --screenshot-frame "$frame" "$@" >/dev/null
    # Palette PNGs at three quarters size keep the repository small.
    convert "$tmp/$name.png" -resize 540x960 -dither FloydSteinberg -colors 256 "$root/docs/$name.png"
    echo "docs/$name.png"
}
# A player who has seen every first-time card, so none covers the picture.
seen='"INTRO_AIM_SEEN": 1, "INTRO_BARRIER_SEEN": 1, "INTRO_BREAKABLE_SEEN": 1, "INTRO_FILTER_SEEN": 1,
 "INTRO_HOPPER_SEEN": 1, "INTRO_MIRROR_SPOT_SEEN": 1, "INTRO_PORTAL_SEEN": 1, "INTRO_PULL_SEEN": 1,
 "INTRO_PUSHER_SEEN": 1, "INTRO_ROTATE_DRAG_SEEN": 1, "INTRO_ROTATE_GIZMO_SEEN": 1, "INTRO_ROTATE_HOLD_SEEN": 1,
 "INTRO_ROTATE_TAP_SEEN": 1, "INTRO_TAPPABLE_SEEN": 1, "INTRO_TRACK_SEEN": 1'
echo "{$seen}" >"$tmp/seen.json"
# Level 11's solution press, held: the preview shows the path and its first bounce.
echo '{"events": [{"frame": 20, "type": "down", "x": 2.1213, "y": -3.8787, "space": "world"}]}' >"$tmp/aim.json"
shot screenshot-aiming 11 35 --prefs-in "$tmp/seen.json" --input "$tmp/aim.json"
# The same shot released, as it takes the magenta filter's colour (and symbol).
shot screenshot-colour 11 80 --input "$root/assets/solutions/011.json"
# The level select with the first seven levels done and a few bonuses.
cat >"$tmp/prefs.json" <<JSON
{$seen, "HIGHEST_LEVEL_COMPLETED": 7, "LEVEL_001_COMPLETE": 1, "LEVEL_002_COMPLETE": 1, "LEVEL_003_COMPLETE": 1,
 "LEVEL_004_COMPLETE": 1, "LEVEL_005_COMPLETE": 1, "LEVEL_006_COMPLETE": 1, "LEVEL_007_COMPLETE": 1,
 "LEVEL_001_BONUS_1": 1, "LEVEL_001_BONUS_2": 1, "LEVEL_002_BONUS_1": 1, "LEVEL_003_BONUS_1": 1, "LEVEL_003_BONUS_2": 1}
JSON
echo '{"events": [{"frame": 10, "type": "tap", "path": "Menu/HUD/Menu"}]}' >"$tmp/menu.json"
shot screenshot-levels 8 60 --prefs-in "$tmp/prefs.json" --input "$tmp/menu.json"
# Level 3 won by its solution: both bonus stars in their slots.
shot screenshot-win 3 240 --prefs-in "$tmp/seen.json" --input "$root/assets/solutions/003.json"
# The phone page: level 1 in headless Chromium at 390 x 844, 3x (the canvas at 1170 x 2532).
if [ -f "$root/build-web/site/index.html" ]; then
    [ -d "$root/tests/web/node_modules/puppeteer-core" ] || (cd "$root/tests/web" && npm ci --no-audit --no-fund --ignore-scripts)
    node "$root/tests/web/phone-shot.mjs" "$tmp/web-phone.png" --site "$root/build-web/site" --scene 1 >/dev/null
    convert "$tmp/web-phone.png" -resize 390x844 -dither FloydSteinberg -colors 256 "$root/docs/web-phone.png"
    echo "docs/web-phone.png"
else
    echo "no browser build in build-web/site (make web): docs/web-phone.png left as it is" >&2
fi
