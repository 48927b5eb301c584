#!/usr/bin/env bash
# Renders the colour levels headless and shows each through simulated protanopia, deuteranopia
# and tritanopia (full-severity colour-vision matrices applied in linear RGB), side by side with
# normal vision, into docs/colour-vision/. Needs a built glint and ImageMagick.
#   scripts/colour-vision.sh [LEVEL ...]      (default: 11 20)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
glint="${GLINT:-$root/build/src/app/glint}"
out="$root/docs/colour-vision"
levels=("$@")
[ ${#levels[@]} -eq 0 ] && levels=(11 20)
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }
[ -x "$glint" ] || { echo "no glint at $glint: build first (make test)" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# A player who has seen every first-time card (the keys the templates' cards use), so none
# stands in front of the level.
keys=$(grep -oh '"INTRO_[A-Z_]*_SEEN"' "$root"/assets/templates/*.json | sort -u | sed 's/$/: 1/' | paste -sd, -)
echo "{$keys}" >"$tmp/seen.json"

protanopia="0.152286 1.052583 -0.204868  0.114503 0.786281 0.099216  -0.003882 -0.048116 1.051998"
deuteranopia="0.367322 0.860646 -0.227968  0.280085 0.672501 0.047413  -0.011820 0.042940 0.968881"
tritanopia="1.255528 -0.076749 -0.178779  -0.078411 0.930809 0.147602  0.004733 0.691367 0.303900"

for n in "${levels[@]}"; do
    name=$(printf 'level-%03d' "$n")
    "$glint" --assets "$root/assets" play --headless --scene "$n" --frames 30 \
        --screenshot "$tmp/$name.png" --screenshot-frame 20 --prefs-in "$tmp/seen.json" >/dev/null
    tiles=("$tmp/$name.png")
    for vision in protanopia deuteranopia tritanopia; do
        convert "$tmp/$name.png" -colorspace RGB -color-matrix "${!vision}" -colorspace sRGB "$tmp/$name-$vision.png"
        tiles+=("$tmp/$name-$vision.png")
    done
    montage "${tiles[@]}" -tile 4x1 -geometry 240x427+4+4 -background '#101018' \
        -title "" png:- | convert - -dither FloydSteinberg -colors 256 "$out/$name.png"
    echo "$out/$name.png: normal, protanopia, deuteranopia, tritanopia"
done
